// The binding examples of the documentation, compiled and run: the usage example at the top of
// binding/LuaClass.h and the binding example of docs/scripting.md are the two marked blocks of
// this file, letter for letter (the first test compares them), so neither can drift from code
// that builds and does what the text says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "binding/LuaEnv.h"
#include "tests/support/LuaTest.h"

namespace {

// The classes the examples bind: plain C++ of their own folder, no Lua headers.
class Timer {
public:
    static inline int running = 0;
    float step = 0;
    void Start(float stepSeconds) {
        step = stepSeconds;
        ++running;
    }
    static int Running() { return running; }
};

enum class LampState { Off = 0, On = 1 };

class Lamp {
public:
    static inline int count = 0;
    explicit Lamp(std::string l) : label(std::move(l)) { ++count; }
    virtual ~Lamp() = default;

    std::string label;
    std::string lastReason;
    HostEvent<bool> switched;

    void Switch(bool on, const std::string& reason) {
        on_ = on;
        lastReason = reason;
        switched.Invoke(on);
    }
    float Dim(float level) { return level_ = level; }
    LampState state() const { return on_ ? LampState::On : LampState::Off; }
    static int Count() { return count; }

private:
    bool on_ = false;
    float level_ = 1;
};

class DeskLamp : public Lamp {
public:
    using Lamp::Lamp;
    int height = 40;
};

}  // namespace

// [LuaClass.h example]
void BindTimerClass() {
    lua::Class<Timer>("Examples.Timer")
        .Ctor<>()
        .Method("Start", &Timer::Start, lua::Defaults(1.0f))
        .Static("Running", &Timer::Running)
        .ReadOnly("step", &Timer::step);
}
// [end]

// [scripting.md example]
void BindLampClasses() {   // called by the folder's Bind<Folder>() when the host is installed
    lua::Enum<LampState>("Examples.LampState")   // CS.Examples.LampState.On is 1
        .Value("Off", LampState::Off)
        .Value("On", LampState::On);
    lua::Class<Lamp>("Examples.Lamp")            // "Ns.Sub.Name" places it at CS.Ns.Sub.Name
        .Ctor<std::string>()                     // CS.Examples.Lamp("hall") makes a shared Lamp
        .Method("Switch", &Lamp::Switch, lua::Defaults(lua::none))  // an omitted reason is none
        .Method("Dim", &Lamp::Dim, lua::Defaults(0.5f))             // an omitted level is 0.5
        .Static("Count", &Lamp::Count)
        .Field("label", &Lamp::label)
        .Property("state", &Lamp::state)         // a getter only: read-only for scripts
        .Event("switched", &Lamp::switched);     // lamp:switched("+", fn), lamp:switched("-", fn)
    lua::Class<DeskLamp>("Examples.DeskLamp")
        .Base<Lamp>()                            // Lamp's bound members work on a DeskLamp
        .Ctor<std::string>()
        .ReadOnly("height", &DeskLamp::height);
}
// [end]

// The test program declares them as a folder's Bind<Folder>() would.
[[maybe_unused]] const bool kExamplesRegistered =
    lua::Registry::AddRegistrar(&BindTimerClass) && lua::Registry::AddRegistrar(&BindLampClasses);

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The lines of this file between "// [<name>]" and the next "// [end]".
std::string Marked(const std::string& name) {
    auto lines = Lines(std::filesystem::path(GLYPH_SOURCE_DIR) / "tests/binding/examples_test.cpp");
    std::vector<std::string> out;
    bool in = false;
    for (const auto& l : lines) {
        if (l == "// [" + name + "]") { in = true; continue; }
        if (in && l == "// [end]") break;
        if (in) out.push_back(l);
    }
    return Join(out);
}

// The example of the header comment: the comment lines indented by three spaces after "//".
std::string HeaderExample() {
    auto lines = Lines(std::filesystem::path(GLYPH_SOURCE_DIR) / "binding/LuaClass.h");
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind("//   ", 0) == 0) out.push_back(l.substr(5));
        else if (!out.empty()) break;
    }
    return Join(out);
}

// The code block of docs/scripting.md under its binding heading.
std::string DocExample() {
    auto lines = Lines(std::filesystem::path(GLYPH_SOURCE_DIR) / "docs/scripting.md");
    std::vector<std::string> out;
    bool section = false, in = false;
    for (const auto& l : lines) {
        if (l.rfind("## ", 0) == 0) section = l == "## For host code: binding a class";
        if (!section) continue;
        if (!in && l.rfind("```cpp", 0) == 0) { in = true; continue; }
        if (in && l == "```") break;
        if (in) out.push_back(l);
    }
    return Join(out);
}

TEST(BindingExamples, TheDocumentsQuoteTheCompiledExamples) {
    std::string header = Marked("LuaClass.h example");
    std::string doc = Marked("scripting.md example");
    ASSERT_FALSE(header.empty());
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(HeaderExample(), header) << "the usage example of binding/LuaClass.h differs from the compiled one";
    // The doc's block starts with the include of the binding headers, then the compiled bindings.
    EXPECT_EQ(DocExample(), "#include \"binding/LuaEnv.h\"\n\n" + doc)
        << "the binding example of docs/scripting.md differs from the compiled one";
}

class ExampleScripts : public glyph_test::LuaTest {};

TEST_F(ExampleScripts, BehaveAsTheExamplesSay) {
    int lampsBefore = Lamp::count;
    env->DoString(R"(
        local t = CS.Examples.Timer()
        t:Start()
        timerStep, running = t.step, CS.Examples.Timer.Running()

        local lamp = CS.Examples.Lamp("hall")
        seen = {}
        local function note(on) seen[#seen + 1] = on end
        lamp:switched("+", note)
        lamp:Switch(true)
        onState = lamp.state == CS.Examples.LampState.On and CS.Examples.LampState.On == 1
        dimmed = lamp:Dim()
        lamp:switched("-", note)
        lamp:Switch(false, "night")
        lamp.label = "porch"
        label = lamp.label

        local desk = CS.Examples.DeskLamp("desk")
        desk:Switch(true, "reading")
        deskOn, height, deskDim = desk.state == CS.Examples.LampState.On, desk.height, desk:Dim(0.25)
        count = CS.Examples.Lamp.Count()
    )");
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("timerStep"), 1.0f);
    EXPECT_EQ(Timer::running, env->GetGlobal<int>("running"));
    EXPECT_TRUE(env->GetGlobal<bool>("onState"));
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("dimmed"), 0.5f);
    lua::Table seen = env->GetGlobal<lua::Table>("seen");
    EXPECT_TRUE(seen.Get<bool>(1));
    EXPECT_FALSE(seen.Has(2)) << "the removed handler ran";
    EXPECT_EQ(env->GetGlobal<std::string>("label"), "porch");
    EXPECT_TRUE(env->GetGlobal<bool>("deskOn"));
    EXPECT_EQ(env->GetGlobal<int>("height"), 40);
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("deskDim"), 0.25f);
    EXPECT_EQ(env->GetGlobal<int>("count"), lampsBefore + 2);

    for (const char* code : {"CS.Examples.Lamp('x').state = 1", "CS.Examples.DeskLamp('x').height = 1"})
        EXPECT_NE(Fails(code).find("read-only"), std::string::npos) << code;
    EXPECT_NE(Fails("CS.Examples.Timer().step = 1").find("read-only"), std::string::npos);
    EXPECT_NE(Fails("CS.Examples.Lamp('x'):Dim('bright')").find("invalid arguments to Examples.Lamp.Dim"), std::string::npos);
}

}  // namespace
