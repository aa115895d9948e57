// The script reference (docs/script-reference.md) is generated from the binding registry: every
// class, enumeration and member the installed host offers to scripts, with its parameters. This
// test regenerates the page and fails when the committed one differs; with GLYPH_WRITE_DOCS=1 it
// writes the page instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/LuaEnv.h"  // the class descriptions the registry holds
#include "binding/LuaRegistry.h"
#include "tests/host/GeneratedPage.h"

namespace {

const char* kPage = "docs/script-reference.md";
const char* kRegenerate = "GLYPH_WRITE_DOCS=1 build/test_host --gtest_filter='ScriptReference.*'";

using lua::detail::ClassInfo;
using lua::detail::MemberSet;

std::string Sig(const std::shared_ptr<lua::detail::Invoker>& inv) {
    std::string s = inv->Signature();
    return s.empty() ? "(...)" : s;
}
// The type a getter gives: its signature's result.
std::string GetterType(const MemberSet& m) {
    std::string s = Sig(m.overloads.front());
    size_t colon = s.find("): ");
    return colon == std::string::npos ? "any" : s.substr(colon + 3);
}

// The kind of a class, in words.
std::string KindOf(const ClassInfo& c) {
    if (c.isEnum) return "enumeration";
    if (c.isValue) return "value type (copied in and out)";
    if (c.isEngineObject) return "engine object (a weak handle: `obj:IsNull()` once destroyed)";
    return "class";
}

std::string Generate() {
    lua::Registry& reg = lua::Registry::Get();
    reg.Prepare();
    std::vector<const ClassInfo*> classes;
    for (const auto& c : reg.classes()) classes.push_back(c.get());
    std::sort(classes.begin(), classes.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->fullName < b->fullName; });

    std::ostringstream out;
    out << "# Script reference\n\n"
           "Every class, enumeration and member that scripts reach under `CS`, with its parameters and results, as\n"
           "the host binds them. Generated from the binding registry; do not edit by hand. After changing a binding,\n"
           "regenerate it with `" << kRegenerate << "`\n"
           "(the test of the same name fails while this page is out of date).\n\n"
           "How members look from Lua (calls with `:` or `.`, omitted arguments, out parameters, events, errors):\n"
           "[scripting.md](scripting.md). Notation: `(string, integer = 5, boolean?): CS.Ns.T` takes a text, a number\n"
           "that defaults to 5 and a flag that may be left out, and returns an object of `CS.Ns.T`; `T?` is T or\n"
           "nil; `{T}` a list (a sequence table); `{[string]: T}` a table with text keys; `bytes` a Lua string of\n"
           "bytes; `...T` any number of T; `out T` a parameter that comes back as an extra result;\n"
           "`function(A): R` a Lua function the host calls; `type` a class table, `typeof(...)` or a type name;\n"
           "`(...)` a member that reads its arguments itself (see the class's own documentation).\n\n";
    out << "Classes (" << classes.size() << "):";
    for (size_t i = 0; i < classes.size(); ++i) out << (i ? ", " : " ") << "`" << classes[i]->fullName << "`";
    out << ".\n";

    auto members = [&](const char* title, const std::map<std::string, MemberSet>& set, const std::string& prefix,
                       const std::map<std::string, lua_CFunction>* raw = nullptr) {
        std::vector<std::string> lines;
        for (const auto& [name, m] : set)
            for (const auto& inv : m.overloads) lines.push_back("- `" + prefix + name + Sig(inv) + "`");
        if (raw)
            for (const auto& [name, fn] : *raw) lines.push_back("- `" + prefix + name + "(...)`");
        std::sort(lines.begin(), lines.end());
        if (lines.empty()) return;
        out << "\n" << title << ":\n\n";
        for (const auto& l : lines) out << l << "\n";
    };
    auto properties = [&](const char* title, const std::map<std::string, MemberSet>& getters,
                          const std::map<std::string, MemberSet>& setters, const std::string& prefix) {
        if (getters.empty() && setters.empty()) return;
        out << "\n" << title << ":\n\n";
        for (const auto& [name, m] : getters)
            out << "- `" << prefix << name << "`: " << GetterType(m) << (setters.count(name) ? "" : " (read-only)") << "\n";
        for (const auto& [name, m] : setters)
            if (!getters.count(name)) out << "- `" << prefix << name << "`: written only, " << Sig(m.overloads.front()) << "\n";
    };

    for (const ClassInfo* c : classes) {
        out << "\n## CS." << c->fullName << "\n\n" << KindOf(*c);
        if (c->base) out << "; base `CS." << c->base->fullName << "`";
        out << ".\n";
        if (c->isEnum) {
            out << "\n";
            for (const auto& [name, value] : c->enumValues) out << "- `" << name << "` = " << value << "\n";
        }
        if (!c->ctors.overloads.empty()) {
            out << "\nConstructors:\n\n";
            for (const auto& inv : c->ctors.overloads) out << "- `CS." << c->fullName << Sig(inv).substr(0, Sig(inv).find("): ")) << (Sig(inv).find("): ") == std::string::npos ? "" : ")") << "`\n";
        }
        members("Static functions", c->statics, c->name + ".", &c->rawStatics);
        properties("Static fields and properties", c->staticGetters, c->staticSetters, c->name + ".");
        members("Methods", c->methods, "obj:", &c->rawMethods);
        properties("Fields and properties", c->getters, c->setters, "obj.");
        members("Operators (metamethods)", c->metas, "");
    }
    return out.str();
}

TEST(ScriptReference, CommittedPageIsCurrent) { glyph_test::ExpectCommittedPage(kPage, Generate(), kRegenerate); }

}  // namespace
