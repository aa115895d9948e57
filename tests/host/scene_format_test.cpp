// The scene and template format page (docs/scene-format.md) is generated from the loader's own
// code: the object fields come from the field table the scene reader checks (engine/Scene.cpp),
// the component types from the host's registrations, and each component's fields from the reader
// of that component (its Deserialize), with the comment above it. This test regenerates the page
// and fails when the committed one differs; with GLYPH_WRITE_DOCS=1 it writes the page instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/JsonData.h"
#include "engine/Serialization.h"
#include "tests/host/GeneratedPage.h"

namespace {

namespace fs = std::filesystem;

const char* kPage = "docs/scene-format.md";
const char* kRegenerate = "GLYPH_WRITE_DOCS=1 build/test_host --gtest_filter='SceneFormat.*'";
const char* kFolders[] = {"engine", "platform", "core", "assets", "scripting", "net", "game",
                          "ads", "ui", "localization", "sdk", "launch"};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Source {
    std::string path;  // relative to the source folder
    std::string text;
};

std::vector<Source> Sources(const fs::path& root) {
    std::vector<Source> out;
    for (const char* folder : kFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                out.push_back({fs::relative(e.path(), root).generic_string(), ReadFile(e.path())});
        }
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

// The body of the function whose opening brace follows pos (braces matched, literals skipped).
std::string BodyAfter(const std::string& s, size_t pos) {
    size_t open = s.find('{', pos);
    if (open == std::string::npos) return {};
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return s.substr(open + 1, i - open - 1);
        }
    }
    return {};
}

// The // comment lines right above pos, without the slashes.
std::string CommentAbove(const std::string& s, size_t pos) {
    std::vector<std::string> lines;
    size_t lineStart = s.rfind('\n', pos == 0 ? 0 : pos - 1);
    while (lineStart != std::string::npos && lineStart > 0) {
        size_t prev = s.rfind('\n', lineStart - 1);
        size_t from = prev == std::string::npos ? 0 : prev + 1;
        std::string line = s.substr(from, lineStart - from);
        size_t t = line.find_first_not_of(" \t");
        if (t == std::string::npos || line.compare(t, 2, "//") != 0) break;
        line = line.substr(t + 2);
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
        lines.insert(lines.begin(), line);
        if (prev == std::string::npos) break;
        lineStart = prev;
    }
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
}

// What the reader of one field expects, from the call that reads it.
std::string KindOf(const std::string& statement) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"fields::Vec2", "[x, y]"},
        {"fields::Vec3", "[x, y] or [x, y, z]"},
        {"fields::Col", "[r, g, b] or [r, g, b, a]"},
        {"fields::RectF", "[x, y, width, height]"},
        {"fields::Floats", "list of numbers"},
        {"fields::Enum", "number (the enumeration's value)"},
        {"ResolveComponent", "{\"ref\": path, \"component\": type}"},
        {"ResolveObject", "{\"ref\": path}"},
        {"ResolveAsset", "{\"asset\": package path}"},
        {"is_boolean", "boolean"},
        {"is_string", "text"},
        {"is_array", "list"},
        {"is_object", "object"},
        {"is_number", "number"},
    };
    for (auto [call, kind] : kinds)
        if (statement.find(call) != std::string::npos) return kind;
    return {};
}

struct Component {
    std::string name, file, comment;
    std::vector<std::string> bases;                   // readers it calls first (Base::Deserialize)
    std::vector<std::pair<std::string, std::string>> fields;  // key, kind (may be empty)
    bool hasReader = false;
};

std::string Generate() {
    const fs::path root = GLYPH_SOURCE_DIR;
    const std::vector<Source> sources = Sources(root);

    // The object fields the scene reader checks, from its table.
    std::string objectTable;
    for (const Source& s : sources) {
        if (s.path != "engine/Scene.cpp") continue;
        std::regex want(R"re(\{"(\w+)", &nlohmann::json::is_\w+, "([^"]+)"\})re");
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), want), end; it != end; ++it)
            objectTable += "| `" + (*it)[1].str() + "` | " + (*it)[2].str() + " |\n";
    }

    // The registered component types.
    std::set<std::string> registered;
    std::regex reg(R"(ComponentRegistry::Register<([\w:]+)>\(\))");
    for (const Source& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), reg), end; it != end; ++it) {
            std::string cls = (*it)[1].str();
            registered.insert(cls.substr(cls.rfind(':') == std::string::npos ? 0 : cls.rfind(':') + 1));
        }

    // Every reader of component fields, by class.
    std::map<std::string, Component> readers;
    std::regex def(R"((\w+)(?:<[^>]*>)?::Deserialize\(const nlohmann::json&\s*(\w+)\s*,)");
    std::regex base(R"((\w+)(?:<[^>]*>)?::Deserialize\(\s*\w+\s*,)");
    for (const Source& s : sources) {
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), def), end; it != end; ++it) {
            Component c;
            c.name = (*it)[1].str();
            c.file = s.path;
            c.hasReader = true;
            c.comment = CommentAbove(s.text, static_cast<size_t>(it->position()));
            const std::string body = BodyAfter(s.text, static_cast<size_t>(it->position()));
            for (std::sregex_iterator b(body.begin(), body.end(), base); b != end; ++b) c.bases.push_back((*b)[1].str());
            // A field is a name in quotes where the fields object is read: the reader's first text
            // argument (fields::Get(f, "x", ...), a local reader text("x", ...)) or f's own look-up.
            const std::string f = (*it)[2].str();
            std::regex read("(?:fields::\\w+\\(\\s*" + f + "\\s*,\\s*|\\b" + f + "\\s*(?:\\.|->)\\s*(?:find|contains|value|at|count)\\(\\s*|\\b" + f +
                            "\\s*\\[\\s*|(?:^|[^.>\\w:])[a-z]\\w*\\(\\s*)\"([A-Za-z_]\\w*)\"");
            std::set<std::string> seen;
            for (std::sregex_iterator r(body.begin(), body.end(), read); r != end; ++r) {
                const std::string k = (*r)[1].str();
                if (!seen.insert(k).second) continue;
                // The reading statement: its line, and the next one when the line goes on there.
                size_t at = static_cast<size_t>(r->position());
                size_t stop = body.find('\n', at);
                if (stop != std::string::npos && stop > at && body[stop - 1] != ';' && body[stop - 1] != '}') stop = body.find('\n', stop + 1);
                c.fields.push_back({k, KindOf(body.substr(at, stop == std::string::npos ? std::string::npos : stop - at))});
            }
            readers[c.name] = std::move(c);
        }
    }

    // Each engine class's base (GLYPH_OBJECT(Class, Base)), for types that keep their base's reader.
    std::map<std::string, std::string> baseOf;
    std::regex object(R"(GLYPH_OBJECT\((\w+),\s*(?:\w+::)*(\w+))");
    for (const Source& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), object), end; it != end; ++it) baseOf[(*it)[1].str()] = (*it)[2].str();
    for (const std::string& name : registered) {
        if (readers.count(name)) continue;
        for (std::string b = baseOf.count(name) ? baseOf[name] : ""; !b.empty(); b = baseOf.count(b) ? baseOf[b] : "") {
            if (b == name) break;
            if (readers.count(b)) {
                Component c;
                c.name = name;
                c.bases.push_back(b);
                readers[name] = c;
                break;
            }
        }
    }

    std::ostringstream out;
    out << "# Scene and template files\n\n"
           "Scenes (`Scenes/<name>.json` in the packaged folder, loaded by name) and object templates (`.prefab`\n"
           "assets in bundles) are JSON. Generated from the loader's code; do not edit by hand. Regenerate it with\n"
           "`" << kRegenerate << "` (the test of the same name fails while this page is out of\n"
           "date).\n\n"
           "```json\n"
           "{\"name\": \"Launch\", \"objects\": [\n"
           "  {\"name\": \"UIRoot\", \"children\": [\n"
           "    {\"name\": \"LuanchLayer\", \"components\": [\n"
           "      {\"type\": \"Canvas\", \"fields\": {\"renderMode\": 0}},\n"
           "      {\"type\": \"CanvasScaler\", \"fields\": {\"uiScaleMode\": 1, \"referenceResolution\": [1080, 1920]}},\n"
           "      {\"type\": \"GameLaunch\", \"fields\": {\"appConst\": {\"asset\": \"Assets/AssetsPackage/Config/AppConst.asset\"}}}\n"
           "    ]}\n"
           "  ]}\n"
           "]}\n"
           "```\n\n"
           "A scene is `{\"name\": text, \"objects\": [object, ...]}`; a template is one object. The first scene must\n"
           "hold `UIRoot/LuanchLayer` with the launch component `GameLaunch` (it brings the host up; the\n"
           "canvas scaler beside it gets the design resolution); `AndroidCallbackPanel` with\n"
           "`AndroidCallbackBridge` receives the device SDK's answers. `examples/game/Launch.json` is a whole\n"
           "first scene.\n\n"
           "## Objects\n\n"
           "| field | kind |\n|---|---|\n| `name` | text (default \"GameObject\") |\n"
        << objectTable
        << "\n`transform`: `position` [x, y, z], `rotation` [x, y, z, w] or `euler` [x, y, z] in degrees, `scale`\n"
           "[x, y, z] (UI objects also read the rectangle fields of `RectTransform` below). `components`: a list of\n"
           "`{\"type\": name, \"enabled\": boolean, \"fields\": {...}}`; `type` is one of the component types below\n"
           "(an unknown one is skipped with a warning), `enabled` defaults to true. Every field above is\n"
           "type-checked before anything is built: a wrong kind fails the load with an error naming the file\n"
           "and the field. A component field of the wrong kind (or out of its range) is reported as a warning\n"
           "naming the component and the field, and that component's reader stops there: the fields it read\n"
           "before keep their values, the rest their defaults. Data nest at most "
        << engine::json_data::kMaxDepth
        << " levels deep.\n\n"
           "References inside component fields: `{\"ref\": \"Child/Path\"}` names an object of the same template\n"
           "or scene root (relative to it; \"\" is the root itself; a path starting with \"/\" searches the loaded\n"
           "scenes), `{\"ref\": path, \"component\": \"Type\"}` a component on it, `{\"asset\":\n"
           "\"Assets/AssetsPackage/...\"}` an asset found through the asset service.\n\n"
           "## Component types\n\n"
           "Each type with the fields its reader takes (a kind is given where the reader fixes it; other fields\n"
           "take the value of the component's own member: a boolean, a number or a text). Fields of a base\n"
           "reader are read first. Components without a reader take no fields.\n";

    std::vector<std::string> names(registered.begin(), registered.end());
    std::sort(names.begin(), names.end());
    out << "\nTypes (" << names.size() << "):";
    for (size_t i = 0; i < names.size(); ++i) out << (i ? ", " : " ") << "`" << names[i] << "`";
    out << ".\n";
    std::set<std::string> printed;
    auto print = [&](const std::string& name, bool isRegistered) {
        out << "\n### " << name << (isRegistered ? "" : " (base reader)") << "\n\n";
        auto it = readers.find(name);
        if (it == readers.end()) {
            out << "No fields.\n";
            return;
        }
        const Component& c = it->second;
        if (!c.comment.empty()) out << c.comment << "\n\n";
        for (const auto& b : c.bases) out << "- the fields of `" << b << "`\n";
        for (const auto& [k, kind] : c.fields) out << "- `" << k << "`" << (kind.empty() ? "" : ": " + kind) << "\n";
        if (c.bases.empty() && c.fields.empty()) out << "No fields of its own.\n";
        if (!c.file.empty()) out << "\n(`" << c.file << "`)\n";
    };
    for (const auto& n : names) {
        print(n, true);
        printed.insert(n);
    }
    // Base readers that are not registered types themselves.
    std::vector<std::string> bases;
    for (const auto& n : names)
        if (auto it = readers.find(n); it != readers.end())
            for (const auto& b : it->second.bases)
                if (!printed.count(b)) bases.push_back(b);
    for (size_t i = 0; i < bases.size(); ++i) {
        if (!printed.insert(bases[i]).second) continue;
        print(bases[i], false);
        if (auto it = readers.find(bases[i]); it != readers.end())
            for (const auto& b : it->second.bases)
                if (!printed.count(b)) bases.push_back(b);
    }
    return out.str();
}

TEST(SceneFormat, CommittedPageIsCurrent) { glyph_test::ExpectCommittedPage(kPage, Generate(), kRegenerate); }

// Every component type the page lists is one the loader knows.
TEST(SceneFormat, ListedTypesAreRegistered) {
    std::regex reg(R"(ComponentRegistry::Register<([\w:]+)>\(\))");
    int n = 0;
    for (const char* folder : kFolders) {
        const fs::path dir = fs::path(GLYPH_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            if (e.path().extension() != ".cpp") continue;
            std::string text = ReadFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), reg), end; it != end; ++it) {
                std::string cls = (*it)[1].str();
                std::string name = cls.substr(cls.rfind(':') == std::string::npos ? 0 : cls.rfind(':') + 1);
                EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name << " (" << e.path() << ")";
                ++n;
            }
        }
    }
    EXPECT_GT(n, 50);
}

}  // namespace
