// The binding layer seen from scripts: members by exact name, fields and properties, overloads,
// events, enumerations, out parameters, omitted arguments, object identity and destroyed objects.
#include <gtest/gtest.h>

#include "tests/support/LuaTest.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>

#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"

namespace {

// The values leave a gap between 0 and 5. EnumerationsByNameAndNumber casts 3 to show that a
// number naming no member is refused, so a new member must not take that value.
enum class Shade : int { Light = 0, Dark = 5 };

// Bound as Test.Counter below and used by nearly all the Binding tests. Its members cover
// different binding shapes: a writable field, a const one, a delegate, an event, overloads, out
// parameters and a method that throws.
class Counter {
public:
    int value = 0;
    const int limit = 10;
    std::string label;
    std::function<void(int)> onChange;
    HostEvent<const std::string&> changed;
    // Note stores its text here so that a test can read on the host side what a script passed. It
    // is static and nothing clears it between tests.
    static inline std::string lastNote;
    // Counts default constructions in the whole process, from scripts and from make_shared alike.
    // Nothing resets it, so its value depends on which tests ran before; the tests check only that
    // a script cannot assign it.
    static inline int created = 0;

    Counter() { ++created; }
    // The order matters to DelegatesFieldsAndEvents: onChange gets the new total first, then the
    // event gets the fixed text "add". The check on onChange is needed because calling an empty
    // std::function throws std::bad_function_call.
    void Add(int n) { value += n; if (onChange) onChange(value); changed.Invoke("add"); }
    void Add(const std::string& s) { label += s; }
    int Twice() const { return value * 2; }
    // An omitted text is none, an omitted flag false, an omitted number keeps its default.
    std::string Describe(const std::string& prefix, bool loud, float scale) const {
        return (prefix.empty() ? "<none>" : prefix) + (loud ? "!" : ".") + FormatArg(scale).ToString();
    }
    // Cuts at the first slash: "a/b" gives p = 1, head "a" and tail "b". Without a slash it
    // returns false and leaves both references untouched, so a script then sees the empty strings
    // the binding supplied.
    bool Split(const std::string& in, std::string& head, std::string& tail) const {
        auto p = in.find('/');
        if (p == std::string::npos) return false;
        head = in.substr(0, p);
        tail = in.substr(p + 1);
        return true;
    }
    // The reference is both input and output. A Lua string cannot change in place, so the script
    // receives the new text as a result: "x" goes in and "[x]" comes back.
    void Rename(std::string& name) const { name = "[" + name + "]"; }
    Shade shade = Shade::Light;
    static void Note(const std::string& s) { lastNote = s; }
    // The two parameters weigh differently, so swapped arguments would show: Mix(2, 3) is 4, while
    // Mix(3, 2) is 3.5.
    static double Mix(double a, double b) { return a * 0.5 + b; }
    static int Sum(const std::vector<int>& v) { int s = 0; for (int x : v) s += x; return s; }
    // Throws a standard exception type that is not the binding's own, so a test can tell the
    // original exception from a LuaException made out of it.
    void Fail() const { throw std::out_of_range("counter failure"); }
};

// The same, bound as functions known at compile time.
struct LateConst {
    static std::string TakeNumber(int) { return "number"; }
    static std::string TakeText(const std::string&) { return "text"; }
};

// Raw members: Lua C functions that throw a host exception or raise a Lua error.
int RawFail(lua_State*) { throw std::out_of_range("raw failure"); }
// The number in the text is the stack top on entry, which is the count of arguments: a call with 1
// and 2 reads "raw error 2", a call with none "raw error 0". luaL_error does not return; the
// return only satisfies the C function signature.
int RawRaise(lua_State* L) { return luaL_error(L, "raw error %d", static_cast<int>(lua_gettop(L))); }
int RawCount(lua_State* L) {
    // The top is read before the push, so the result does not count itself. The 1 returned below
    // tells Lua how many values on the stack are results.
    lua_pushinteger(L, lua_gettop(L));
    return 1;
}

// A class whose static member gains a second overload after the first environment is built.
struct LateBound {
    // The two functions differ in their parameter type and answer with different texts, so the
    // returned text shows which overload was chosen.
    static std::string TakeNumber(int) { return "number"; }
    static std::string TakeText(const std::string&) { return "text"; }
};

// A component whose hits change only through Hit, so a script that reads 1 after one call has
// reached the real object. Its engine base lets the tests destroy it through its game object.
class Probe : public engine::MonoBehaviour {
    GLYPH_OBJECT(Probe, engine::MonoBehaviour)
public:
    int hits = 0;
    void Hit() { ++hits; }
};

}  // namespace

// Declared ahead because the initializer on the next line takes its address before the definition
// appears.
void BindBindingTestClasses();
// Exists for the side effect of its initializer, which hands the function to the registry during
// static initialization. The value itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kBindingTestRegistered = lua::Registry::AddRegistrar(&BindBindingTestClasses);
// Binds the classes above under the names the scripts use. Repeating a name, as with the two Add
// entries, adds an overload instead of replacing the first; the casts are needed to say which C++
// overload each entry means.
void BindBindingTestClasses() {
    lua::Enum<Shade>("Test.Shade").Value("Light", Shade::Light).Value("Dark", Shade::Dark);
    // Method entries take the object as their first argument, which the colon call supplies;
    // Static entries take none. A lambda bound as a method therefore names the object itself, as
    // Pair does with its Counter reference.
    lua::Class<Counter>("Test.Counter")
        .Ctor<>()
        .Field("value", &Counter::value)
        .ReadOnly("limit", &Counter::limit)
        .Field("label", &Counter::label)
        .Field("onChange", &Counter::onChange)
        .Field("shade", &Counter::shade)
        .Event("changed", &Counter::changed)
        .Method("Add", static_cast<void (Counter::*)(int)>(&Counter::Add))
        .Method("Add", static_cast<void (Counter::*)(const std::string&)>(&Counter::Add))
        .Method("Twice", &Counter::Twice)
        .Method("Describe", &Counter::Describe, lua::Defaults(lua::none, lua::none, 1.5f))
        .Method("Split", &Counter::Split)
        .Method("Rename", &Counter::Rename)
        .Method("Fail", &Counter::Fail)
        .Raw("RawFail", &RawFail)
        .Raw("RawCount", &RawCount)
        .StaticRaw("RawFail", &RawFail)
        .StaticRaw("RawRaise", &RawRaise)
        .Static("Note", &Counter::Note)
        .Static("Sum", &Counter::Sum)
        .Static("Mix", &Counter::Mix)
        .StaticReadOnly("created", &Counter::created)
        // Tuples: each element is a result of its own, before the out parameters.
        .Method("Pair", [](Counter& c) { return std::tuple(c.value, c.label); })
        .Static("Triple", [](int n) { return std::tuple(n, n * 2, std::to_string(n)); })
        .Method("SelfAndPoint", [](Counter& c) { return std::tuple(&c, engine::Vector2(static_cast<float>(c.value), 2)); })
        .Static("Bump", [](int n, std::string& text) {
            // The reference is changed before the return, and its final text follows the tuple:
            // Bump(1, "hey") gives 1, 2 and "hey!".
            text += "!";
            return std::tuple(n, n + 1);
        });
    // Bound with one overload on purpose. OneOverloadMembersRefuseWhatTheDispatchRefuses adds
    // TakeText under the same name while an environment is already running.
    lua::Class<LateBound>("Test.LateBound").Static("Take", &LateBound::TakeNumber);
    // Here the function is a template argument rather than a pointer passed at run time, which is
    // the other binding path. Its second overload is also added later, by the test for
    // compile-time statics.
    lua::Class<LateConst>("Test.LateConst").Static<&LateConst::TakeNumber>("Take");
    lua::Class<Probe>("Test.Probe").Base<engine::MonoBehaviour>().Method("Hit", &Probe::Hit).ReadOnly("hits", &Probe::hits);
}

namespace {

// Takes env, log and Fails from LuaTest. Fails runs a chunk that is expected to fail and hands
// back its error text, which the helper below searches.
class Binding : public glyph_test::LuaTest {
protected:
    struct Refusal { const char* code; const char* error; };
    // Each text fails with an error that contains its error text.
    void ExpectRefused(std::initializer_list<Refusal> refused) {
        for (const Refusal& c : refused) {
            std::string e = Fails(c.code);
            // A substring is enough, so a source position before the text or detail after it does
            // not matter. EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
            EXPECT_NE(e.find(c.error), std::string::npos) << c.code << ": " << e;
        }
    }
};

TEST_F(Binding, MembersByExactNameOnly) {
    // c is left as a global because the refused chunks further down run separately and still need
    // it. The last line asks for a member bound under just this spelling; the list below shows
    // that a lookup with Match in its place is not corrected.
    env->DoString(R"(
        c = CS.Test.Counter()
        c.value = 4
        c:Add(3)
        c:Add("ab")
        t = c:Twice()
        CS.Test.Counter.Note("hi")
        s = CS.Test.Counter.Sum({1, 2, 3})
        lbl = c.label
        bound = type(CS.GameUtility.InitScreenMacthMode) == 'function'
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("bound"));
    // (4 + 3) * 2 is 14. Only the number overload touched value; the call with "ab" went to the
    // label.
    EXPECT_EQ(env->GetGlobal<int>("t"), 14);
    EXPECT_EQ(env->GetGlobal<std::string>("lbl"), "ab");
    EXPECT_EQ(Counter::lastNote, "hi");
    EXPECT_EQ(env->GetGlobal<int>("s"), 6);

    // The rows cover wrong case, misspelling, writes to read-only members, unfit or surplus
    // arguments, and an instance method looked up on the class table. In c.Twice() the dot passes
    // no object, so the call fails on its arguments and not on the name.
    ExpectRefused({
        {"c:twice()", "no member 'twice'"},
        {"c:Twise()", "no member 'Twise'"},
        {"local x = c.Value", "no member 'Value'"},
        {"c.valeu = 1", "no member 'valeu'"},
        {"CS.Test.Counter.note('x')", "no static member 'note'"},
        {"c.limit = 3", "read-only"},
        {"CS.Test.Counter.created = 3", "read-only"},
        {"c:Add({})", "invalid arguments to Test.Counter.Add"},
        {"c:Add(1, 2)", "invalid arguments to Test.Counter.Add"},
        {"CS.Test.Counter.Twice()", "no static member 'Twice'"},
        {"c.Twice()", "invalid arguments to Test.Counter.Twice"},
        {"local f = CS.GameUtility.InitScreenMatchMode", "no static member 'InitScreenMatchMode'"},
    });
}

TEST_F(Binding, OmittedArgumentsAndOutParameters) {
    // For d3 the nil in the middle counts as an omitted flag, while the 2 after it still lands in
    // scale. The out parameters of Split are not passed at all; they come back after the
    // function's own result.
    env->DoString(R"(
        c = CS.Test.Counter()
        d1 = c:Describe()
        d2 = c:Describe("p", true)
        d3 = c:Describe("p", nil, 2)
        ok, head, tail = c:Split("a/b")
        bad, h2 = c:Split("ab")
        renamed = c:Rename("x")
    )");
    EXPECT_EQ(env->GetGlobal<std::string>("d1"), "<none>.1.5");
    EXPECT_EQ(env->GetGlobal<std::string>("d2"), "p!1.5");
    EXPECT_EQ(env->GetGlobal<std::string>("d3"), "p.2");
    EXPECT_TRUE(env->GetGlobal<bool>("ok"));
    EXPECT_EQ(env->GetGlobal<std::string>("head"), "a");
    EXPECT_EQ(env->GetGlobal<std::string>("tail"), "b");
    EXPECT_FALSE(env->GetGlobal<bool>("bad"));
    // The split failed without writing to its out parameters, yet the result is an empty string
    // and not nil.
    EXPECT_EQ(env->GetGlobal<std::string>("h2"), "");
    EXPECT_EQ(env->GetGlobal<std::string>("renamed"), "[x]");
}

TEST_F(Binding, TupleResultsAreSeveralResults) {
    // select('#') counts what the call really returns, so 3 proves separate results rather than
    // one table. SelfAndPoint returns a pointer to c itself, so writing 9 through self must show
    // when c.value is read.
    env->DoString(R"(
        c = CS.Test.Counter()
        c.value = 7
        c.label = "x"
        v, l = c:Pair()
        n1, n2, text = CS.Test.Counter.Triple(4)
        count = select('#', CS.Test.Counter.Triple(4))
        self, point = c:SelfAndPoint()
        self.value = 9
        sameSelf = c.value == 9
        px, py = point.x, point.y
        b1, b2, bumped = CS.Test.Counter.Bump(1, "hey")
    )");
    EXPECT_EQ(env->GetGlobal<int>("v"), 7);
    EXPECT_EQ(env->GetGlobal<std::string>("l"), "x");
    EXPECT_EQ(env->GetGlobal<int>("n1"), 4);
    EXPECT_EQ(env->GetGlobal<int>("n2"), 8);
    EXPECT_EQ(env->GetGlobal<std::string>("text"), "4");
    EXPECT_EQ(env->GetGlobal<int>("count"), 3);
    EXPECT_TRUE(env->GetGlobal<bool>("sameSelf"));
    // The point was built while c.value was still 7. It is a value of its own, so the later write
    // of 9 through self does not reach it.
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("px"), 7);
    EXPECT_FLOAT_EQ(env->GetGlobal<float>("py"), 2);
    EXPECT_EQ(env->GetGlobal<int>("b1"), 1);
    EXPECT_EQ(env->GetGlobal<int>("b2"), 2);
    EXPECT_EQ(env->GetGlobal<std::string>("bumped"), "hey!");

    // The results describe themselves in the script reference; bad arguments fail as for any member.
    const auto* cls = lua::Registry::Get().FindByName("Test.Counter");
    ASSERT_NE(cls, nullptr);
    // front() is the sole overload of each of these names. Tuple elements are listed one by one as
    // results.
    EXPECT_EQ(cls->statics.at("Triple").overloads.front()->Signature(), "(integer): integer, integer, string");
    EXPECT_EQ(cls->methods.at("SelfAndPoint").overloads.front()->Signature(), "(): CS.Test.Counter, CS.Engine.Vector2");
    // The reference parameter appears twice: as "out string" among the parameters and as the last
    // result, after the two tuple elements.
    EXPECT_EQ(cls->statics.at("Bump").overloads.front()->Signature(), "(integer, out string): integer, integer, string");
    ExpectRefused({{"CS.Test.Counter.Triple('four')", "invalid arguments to Test.Counter.Triple"}});
}

TEST_F(Binding, EnumerationsByNameAndNumber) {
    // __CastFrom accepts either the number or the member's name. The result compares equal to the
    // member read from the enum table.
    env->DoString(R"(
        c = CS.Test.Counter()
        c.shade = CS.Test.Shade.Dark
        dark = CS.Test.Shade.__CastFrom(5) == CS.Test.Shade.Dark
        byName = CS.Test.Shade.__CastFrom("Light")
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("dark"));
    EXPECT_EQ(env->GetGlobal<int>("byName"), 0);
    // 3 lies inside the range from 0 to 5 but names no member, so the cast checks for membership,
    // not for range.
    EXPECT_NE(Fails("CS.Test.Shade.__CastFrom(3)").find("no member of Test.Shade"), std::string::npos);
}

TEST_F(Binding, DelegatesFieldsAndEvents) {
    // The host keeps its own shared pointer so that it can inspect the counter and call its
    // delegate after the script has finished.
    auto c = std::make_shared<Counter>();
    env->SetGlobal("c", c);
    // An event is called like a method, with "+" to add a handler and "-" to remove it. Removal
    // needs the same function value, so onEvt is named and not written inline. The second Add runs
    // after the removal and therefore adds only its total to seen.
    env->DoString(R"(
        seen = {}
        c.onChange = function(v) seen[#seen + 1] = v end
        function onEvt(what) seen[#seen + 1] = what end
        c:changed("+", onEvt)
        c:Add(2)
        c:changed("-", onEvt)
        c:Add(1)
        same = c.onChange == c.onChange
        n = #seen
    )");
    EXPECT_EQ(env->GetGlobal<int>("n"), 3);  // 2, "add", 3
    EXPECT_EQ(c->value, 3);
    // Reading the delegate twice gives equal values, so a script can compare or remove a handler
    // it once assigned.
    EXPECT_TRUE(env->GetGlobal<bool>("same"));
    // The host calls the script's function like any delegate.
    c->onChange(42);
    auto seen = env->GetGlobal<lua::Table>("seen");
    EXPECT_EQ(seen.Get<int>(4), 42);
    EXPECT_TRUE(c->changed.empty());
}

TEST_F(Binding, ObjectIdentityAndDestroyedObjects) {
    auto* go = engine::GameObject::Create("Thing");
    auto* probe = go->AddComponent<Probe>();
    env->SetGlobal("go", go);
    env->SetGlobal("probe", probe);
    // go and probe were handed over separately, yet reaching one through the other gives an equal
    // value. The comparisons in scripts depend on this.
    env->DoString(R"(
        same = go == probe.gameObject and go.transform == probe.transform
        probe:Hit()
        isTest = probe.hits == 1 and go.name == "Thing"
        found = go:GetComponent(typeof(CS.Test.Probe)) == probe
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("same"));
    EXPECT_TRUE(env->GetGlobal<bool>("isTest"));
    EXPECT_TRUE(env->GetGlobal<bool>("found"));
    // Plain shared objects keep their identity too, and live while a script holds them.
    auto counter = std::make_shared<Counter>();
    env->SetGlobal("c1", counter);
    env->SetGlobal("c2", counter);
    std::weak_ptr<Counter> watch = counter;
    // From here on the host holds only the weak pointer, so the counter's life depends on the two
    // Lua globals.
    counter.reset();
    // rawequal ignores metamethods, so it proves that both globals hold the very same Lua value
    // and not two wrappers that merely compare equal.
    env->DoString("sameCounter = c1 == c2 and rawequal(c1, c2)");
    EXPECT_TRUE(env->GetGlobal<bool>("sameCounter"));
    EXPECT_FALSE(watch.expired());
    // Both globals must be cleared before the full collection; either one left in place would keep
    // the counter alive and the weak pointer valid.
    env->DoString("c1, c2 = nil, nil collectgarbage()");
    EXPECT_TRUE(watch.expired());

    // Destroying the game object takes its component with it. The Lua values stay behind: IsNull
    // still answers on them, while other members raise an error that mentions "destroyed".
    engine::Object::DestroyImmediate(go);
    env->DoString("nullGo = go:IsNull() nullProbe = probe:IsNull()");
    EXPECT_TRUE(env->GetGlobal<bool>("nullGo"));
    EXPECT_TRUE(env->GetGlobal<bool>("nullProbe"));
    EXPECT_NE(Fails("probe:Hit()").find("destroyed"), std::string::npos);
    EXPECT_NE(Fails("local n = go.name").find("destroyed"), std::string::npos);
    // A destroyed object passed where an object is expected arrives as none.
    env->DoString("CS.Engine.Object.Destroy(go)");
}

TEST_F(Binding, HostExceptionsComeOutUnchanged) {
    env->SetGlobal("c", std::make_shared<Counter>());
    std::vector<std::string> hooked;
    // The hook records the texts it is given, so the test can tell which failures reach it and
    // which pass it by.
    env->SetErrorHook([&](const std::string& t) { hooked.push_back(t); });
    EXPECT_THROW(env->DoString("c:Fail()"), std::out_of_range);
    EXPECT_TRUE(hooked.empty());
    // Inside Lua the host exception is an error value with its text.
    env->DoString("ok, err = pcall(function() c:Fail() end) msg = tostring(err)");
    EXPECT_EQ(env->GetGlobal<std::string>("msg"), "counter failure");
    // Lua errors pass the hook with their text, and arrive with a stack trace.
    try {
        // inner is a named function so that the stack trace has something to show besides the
        // chunk.
        env->DoString("local function inner() error('boom') end inner()", "chunk");
        FAIL();
    } catch (const lua::LuaException& e) {
        EXPECT_NE(e.message().find("boom"), std::string::npos);
        EXPECT_NE(e.stackTrace().find("inner"), std::string::npos);
    }
    // A single entry means that neither the host exception nor the one caught by pcall went
    // through the hook. The assertion also guards the index on the next line.
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_NE(hooked[0].find("boom"), std::string::npos);
    // error() without an argument raises nil, which carries no text, so the hook receives a fixed
    // text in its place.
    EXPECT_THROW(env->DoString("error()"), lua::LuaException);
    EXPECT_EQ(hooked.back(), "Unknown Lua Error");
}

// Members bound as Lua C functions have the same boundary: the host exception is the error value
// (its text inside Lua), comes back to the host unchanged, and Lua errors they raise stay Lua errors.
TEST_F(Binding, RawMembersHaveTheSameExceptionBoundary) {
    env->SetGlobal("c", std::make_shared<Counter>());
    EXPECT_THROW(env->DoString("c:RawFail()"), std::out_of_range);
    EXPECT_THROW(env->DoString("CS.Test.Counter.RawFail()"), std::out_of_range);
    // The static functions are given to pcall directly, without a wrapping closure, so pcall
    // itself is their caller. c:RawFail needs the closure because the colon form is a call and not
    // a value.
    env->DoString(R"(
        local ok1, e1 = pcall(function() c:RawFail() end)
        local ok2, e2 = pcall(CS.Test.Counter.RawFail)
        local ok3, e3 = pcall(CS.Test.Counter.RawRaise, 1, 2)
        msgs = table.concat({tostring(ok1), tostring(e1), tostring(ok2), tostring(e2), tostring(ok3), tostring(e3)}, "|")
        n = c:RawCount(7, 8)
    )");
    // The raised text can be compared exactly because luaL_error puts a source position in front
    // only when the caller is a Lua function, and here the caller is pcall.
    EXPECT_EQ(env->GetGlobal<std::string>("msgs"), "false|raw failure|false|raw failure|false|raw error 2");
    EXPECT_EQ(env->GetGlobal<int>("n"), 3);  // self and the two arguments, from index 1
    try {
        env->DoString("CS.Test.Counter.RawRaise()");
        FAIL();
    } catch (const lua::LuaException& e) {
        // This time the chunk calls the function itself, so a position may precede the text and
        // only a part of it is compared. With no arguments the count is 0.
        EXPECT_NE(e.message().find("raw error 0"), std::string::npos) << e.message();
    }
}

TEST_F(Binding, DelegatesAfterDisposeAreInert) {
    auto c = std::make_shared<Counter>();
    env->SetGlobal("c", c);
    env->DoString("hits = 0 c.onChange = function(v) hits = hits + 1 end");
    auto tbl = env->GetGlobal<lua::Table>("c");
    // Must succeed before the test goes on, because the checks that follow describe an environment
    // that is already closed.
    ASSERT_TRUE(env->Dispose());
    // Cleared so that the count below covers just the one Add call and nothing logged during setup
    // or disposal.
    log.clear();
    c->Add(1);  // a no-op with one line, never a use of the closed state
    EXPECT_EQ(log.count("environment has been disposed"), 1);
    // The counter itself holds 1 by now. The handle outlived the Lua state and yields the zero
    // value of the requested type instead.
    EXPECT_EQ(tbl.Get<int>("value"), 0);
}

TEST_F(Binding, DelegatesRunOnTheMainThreadOnly) {
    auto c = std::make_shared<Counter>();
    env->SetGlobal("c", c);
    env->DoString("hits = 0 c.onChange = function(v) hits = hits + 1 end");
    // Joined at once, so the two threads do not use the counter at the same time. The call returns
    // normally on the other thread without running the Lua function, which the count of 0
    // confirms.
    std::thread([&] { c->onChange(1); }).join();
    EXPECT_EQ(env->GetGlobal<int>("hits"), 0);
    EXPECT_EQ(log.count(engine::LogType::Error, "off the main thread"), 1);
    // The refused call did no lasting harm to the delegate: on the main thread it works as before.
    c->onChange(1);
    EXPECT_EQ(env->GetGlobal<int>("hits"), 1);
}

TEST_F(Binding, DisposeIsRefusedWhileLuaRuns) {
    bool refused = false;
    lua::Env* e = env.get();
    // Turns a host function into a Lua global, so that Dispose is called while the DoString below
    // is still on the stack.
    env->SetGlobal("tryDispose", std::function<void()>([&] { refused = !e->Dispose(); }));
    env->DoString("tryDispose() after = 1");
    EXPECT_TRUE(refused);
    EXPECT_EQ(env->GetGlobal<int>("after"), 1);
    // With no Lua code running any more the same request succeeds, so the earlier refusal was
    // temporary.
    EXPECT_TRUE(env->Dispose());
}

TEST_F(Binding, RaisingMetamethodsOnHostLookupsAreLuaErrorsAndCountAsLuaRunning) {
    bool sawRunning = false, disposeRefused = false;
    lua::Env* e = env.get();
    // Called from the __index function of strict, so it records what the host sees while a
    // metamethod runs on behalf of a host lookup.
    env->SetGlobal("probe", std::function<void()>([&] {
        sawRunning = e->running();
        disposeRefused = !e->Dispose();
    }));
    // The order is needed: strict is assigned and probe exists before _G gets its metatable, since
    // afterwards a new global raises an error and so does reading an absent one.
    env->DoString(R"(
        strict = setmetatable({}, {__index = function(_, k) probe() error("no field " .. k) end,
                                   __newindex = function(_, k) error("read-only " .. k) end})
        setmetatable(_G, {__index = function(_, k) error("undefined global " .. k) end,
                          __newindex = function(_, k) error("assignment to undeclared " .. k) end})
    )");
    auto strict = env->GetGlobal<lua::Table>("strict");
    ASSERT_TRUE(strict.valid());
    struct Case { const char* what; std::function<void()> run; const char* error; };
    // Each case names a key that does not exist, because Lua consults __index and __newindex only
    // for absent keys. A present key would be read or written without raising.
    const Case cases[] = {
        {"GetGlobal", [&] { env->GetGlobal<int>("missing"); }, "undefined global missing"},
        {"GlobalType", [&] { env->GlobalType("missing"); }, "undefined global missing"},
        {"SetGlobal", [&] { env->SetGlobal("fresh", 1); }, "assignment to undeclared fresh"},
        {"Table::Get", [&] { strict.Get<int>("a"); }, "no field a"},
        {"Table::TypeOf", [&] { strict.TypeOf("b"); }, "no field b"},
        {"Table::Has", [&] { strict.Has("c"); }, "no field c"},
        {"Table::Set", [&] { strict.Set("d", 1); }, "read-only d"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const lua::LuaException& ex) {
            EXPECT_NE(ex.message().find(c.error), std::string::npos) << c.what << ": " << ex.message();
        }
    }
    EXPECT_TRUE(sawRunning) << "a metamethod of a host look-up is Lua running";
    EXPECT_TRUE(disposeRefused);
    // The environment goes on.
    env->DoString("rawset(_G, 'after', 2)");
    EXPECT_EQ(env->GetGlobal<int>("after"), 2);
}

TEST(BindingLifetime, AnEnvDestroyedByItsOwnLuaCodeStaysOpenUntilTheOutermostCallReturns) {
    engine::testing::ScopedEngine eng;
    std::unique_ptr<lua::Env> env = lua::Env::Create();
    // Returning nullopt declines the module. Here the loader supplies the source of 'late', which
    // is requested only after the host has dropped the environment.
    env->AddLoader([](std::string& name) -> std::optional<std::string> {
        if (name != "late") return std::nullopt;
        return std::string("return 42");
    });
    // Captures the unique_ptr by reference and resets it in the middle of the script that calls
    // it.
    env->SetGlobal("destroyHost", std::function<void()>([&] { env.reset(); }));
    lua::Table kept = env->NewTable();
    // Taken before the call because env becomes null during it; going through env afterwards would
    // dereference a null pointer.
    lua::Env* raw = env.get();
    // After destroyHost returns, the same chunk still loads a module through the loader and runs a
    // full collection, so the state has to remain open for the rest of the chunk.
    raw->DoString("destroyHost() value = require('late') collectgarbage()");
    EXPECT_EQ(env, nullptr);
    EXPECT_FALSE(kept.alive()) << "closed once the outermost call returned";
    EXPECT_EQ(kept.Get<int>("x"), 0);
}

// Each way the host calls into Lua, with the Env destroyed by the Lua code it runs and the
// host's handle to the called value dropped with it: the call returns, the state closes once
// the call is over, and what the host still holds reads as gone.
TEST(BindingLifetime, EveryHostCallOutlivesTheEnvAndTheHandleItWasMadeThrough) {
    struct Case {
        const char* what;
        const char* setup;  // defines what the call reaches; destroyHost() ends the Env
        // The handles are passed by reference to the loop's own variables. That is what allows
        // destroyHost to reset the very handle through which the call is being made.
        std::function<void(lua::Env&, std::shared_ptr<lua::Table>&, std::function<int()>&)> call;
    };
    const std::vector<Case> cases = {
        {"delegate", "function f() destroyHost() collectgarbage() return 7 end",
         [](lua::Env& env, std::shared_ptr<lua::Table>&, std::function<int()>& held) {
             // Stored in the loop's variable and called from there, so the function object is
             // emptied while its own call is in progress. The 7 must still come back.
             held = env.GetGlobal<std::function<int()>>("f");
             EXPECT_EQ(held(), 7);
         }},
        {"table read", "t = setmetatable({}, {__index = function() destroyHost() return 3 end})",
         [](lua::Env& env, std::shared_ptr<lua::Table>& held, std::function<int()>&) {
             held = std::make_shared<lua::Table>(env.GetGlobal<lua::Table>("t"));
             // The key is absent, so the read runs __index, which drops both the Env and this
             // table handle before it returns 3.
             EXPECT_EQ(held->Get<int>("x"), 3);
         }},
        {"table write", "t = setmetatable({}, {__newindex = function() destroyHost() end})",
         [](lua::Env& env, std::shared_ptr<lua::Table>& held, std::function<int()>&) {
             held = std::make_shared<lua::Table>(env.GetGlobal<lua::Table>("t"));
             // A write has no result to compare, so this case rests on the checks made after the
             // call in the loop.
             held->Set("x", 1);
         }},
        {"global read", "setmetatable(_G, {__index = function() destroyHost() return 5 end})",
         [](lua::Env& env, std::shared_ptr<lua::Table>&, std::function<int()>&) { EXPECT_EQ(env.GetGlobal<int>("none"), 5); }},
    };
    for (const Case& c : cases) {
        // Every case gets an engine and an environment of its own, since the case destroys the
        // environment it runs in.
        engine::testing::ScopedEngine eng;
        std::unique_ptr<lua::Env> env = lua::Env::Create();
        std::shared_ptr<lua::Table> heldTable;
        std::function<int()> heldFunction;
        // Replaces the environment and both handles with nothing. A case fills at most one of the
        // handles; resetting the empty one has no effect.
        env->SetGlobal("destroyHost", std::function<void()>([&] {
            env.reset();
            heldTable.reset();      // the handle the call was made through goes too
            heldFunction = nullptr;
        }));
        env->DoString(c.setup);
        // Not touched by destroyHost, so it can be asked after the call whether the state has
        // closed.
        lua::Table kept = env->NewTable();
        lua::Env* raw = env.get();
        c.call(*raw, heldTable, heldFunction);
        EXPECT_EQ(env, nullptr) << c.what;
        EXPECT_FALSE(kept.alive()) << c.what << ": closed once the call returned";
        EXPECT_EQ(kept.Get<int>("x"), 0) << c.what;
    }
}

TEST_F(Binding, ExtraArgumentsAreRefusedWithOneOverloadOrMany) {
    std::string one = Fails("local c = CS.Test.Counter() c:Twice(1)");
    EXPECT_NE(one.find("invalid arguments to Test.Counter.Twice"), std::string::npos) << one;
    // The object counts as argument #1 of a method, so the extra 1 is reported as #2.
    EXPECT_NE(one.find("argument #2 is one too many"), std::string::npos) << one;
    std::string many = Fails("local c = CS.Test.Counter() c:Add(1, 2)");
    EXPECT_NE(many.find("invalid arguments to Test.Counter.Add"), std::string::npos) << many;
    EXPECT_NE(Fails("CS.Test.Counter.Note('a', 'b')").find("invalid arguments to Test.Counter.Note"), std::string::npos);
    // Trailing nils are omitted arguments, not extra ones.
    env->DoString("local c = CS.Test.Counter() c:Add(2, nil) twice = c:Twice(nil)");
    // Add(2, nil) takes the number overload and leaves value at 2, and Twice(nil) then gives 4.
    EXPECT_EQ(env->GetGlobal<int>("twice"), 4);
}

// A member of one overload is called without choosing among overloads; it refuses what the
// choosing call refuses, and a member that gains an overload later chooses again.
TEST_F(Binding, OneOverloadMembersRefuseWhatTheDispatchRefuses) {
    env->DoString("m = CS.Test.Counter.Mix(2, 3)");
    EXPECT_EQ(env->GetGlobal<double>("m"), 4.0);
    // Mix is static, so numbering begins with its first real argument. The quoted number is
    // refused although plain Lua arithmetic would convert it.
    ExpectRefused({
        {"CS.Test.Counter.Mix('2', 3)", "(argument #1: a string does not fit)"},  // no numeric strings
        {"CS.Test.Counter.Mix(2)", "(argument #2: missing)"},
        {"CS.Test.Counter.Mix(2, 3, 4)", "(argument #3 is one too many: it takes 2)"},
        {"CS.Test.Counter.Mix(2, {})", "(argument #2: a table does not fit)"},
        {"CS.Test.Counter.Twice(CS.Test.Counter())", "no static member 'Twice'"},
        {"local c = CS.Test.Counter() c.Twice({})", "invalid arguments to Test.Counter.Twice"},
    });

    // The function is kept in a global before the second overload exists, to show later that even
    // a reference taken early chooses again.
    env->DoString("take = CS.Test.LateBound.Take n = take(1)");  // the member as it is now: one overload
    EXPECT_EQ(env->GetGlobal<std::string>("n"), "number");
    lua::Registry::AddRegistrar([] { lua::Class<LateBound>("Test.LateBound").Static("Take", &LateBound::TakeText); });
    auto later = lua::Env::Create();  // runs the registrar
    for (lua::Env* e : {env.get(), later.get()}) {
        // "take or" keeps the old reference in the first environment and looks the member up in
        // the new one. Both must then send 1 to the number overload and 'x' to the text overload.
        e->DoString("take = take or CS.Test.LateBound.Take n, t = take(1), take('x')");
        EXPECT_EQ(e->GetGlobal<std::string>("n"), "number");
        EXPECT_EQ(e->GetGlobal<std::string>("t"), "text");
    }
}

// A static function named at compile time is its own C function: it refuses what the dispatch
// refuses, and once its name gains an overload it chooses again.
TEST_F(Binding, CompileTimeStaticsRefuseWhatTheDispatchRefusesAndChooseOnceOverloaded) {
    // The wording for an unfit value differs from that of the ordinary dispatch, but the same
    // kinds of call are refused: wrong type, surplus argument and fractional number.
    ExpectRefused({
        {"CS.Test.LateConst.Take('x')", "invalid arguments to Test.LateConst.Take (argument #1: a string is not a number)"},
        {"CS.Test.LateConst.Take(1, 2)", "(argument #2 is one too many: it takes 1)"},
        {"CS.Test.LateConst.Take(2.5)", "(argument #1: 2.500000 is not an integer)"},
    });
    env->DoString("take = CS.Test.LateConst.Take n = take(1)");
    EXPECT_EQ(env->GetGlobal<std::string>("n"), "number");
    lua::Registry::AddRegistrar([] { lua::Class<LateConst>("Test.LateConst").Static<&LateConst::TakeText>("Take"); });
    auto later = lua::Env::Create();  // runs the registrar
    for (lua::Env* e : {env.get(), later.get()}) {
        // The first environment calls the C function it stored before the overload was added,
        // while the later one fetches its own. Both must find both overloads.
        e->DoString("take = take or CS.Test.LateConst.Take n, t = take(1), take('x')");
        EXPECT_EQ(e->GetGlobal<std::string>("n"), "number");
        EXPECT_EQ(e->GetGlobal<std::string>("t"), "text");
    }
}

TEST_F(Binding, IntegerParametersTakeOnlyIntegralNumbersThatFit) {
    // 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits. 0/0 is not a number,
    // and 1e300 has no fraction but is far too large. In Sum the check applies to the elements of
    // the list as well.
    ExpectRefused({
        {"CS.Test.Counter():Add(4294967297)", "argument #2: 4294967297 does not fit a 32-bit signed integer"},
        {"CS.Test.Counter():Add(2.5)", "is not an integer"},
        {"CS.Test.Counter():Add(0/0)", "is not an integer"},
        {"CS.Test.Counter():Add(1e300)", "does not fit a 32-bit signed integer"},
        {"CS.Test.Counter.Sum({1, 2.5})", "invalid arguments to Test.Counter.Sum"},
    });
    // 3.0 is accepted because it has no fraction, and both limits of int fit. The order keeps the
    // sum in range: 3, then -2147483645, then 2. Adding the maximum straight after 3 would
    // overflow a signed int.
    env->DoString("local c = CS.Test.Counter() c:Add(3.0) c:Add(-2147483648) c:Add(2147483647) v = c.value");
    EXPECT_EQ(env->GetGlobal<int64_t>("v"), 2);
}

TEST_F(Binding, LoaderHookRunsBeforeLuaSearchers) {
    std::vector<std::string> asked;
    // The name is passed by reference, and the loader may replace it: "a.b" becomes "a/b.lua",
    // which the module then sees as its own source name. Throwing ends the require with that
    // error, while nullopt lets the search continue.
    env->AddLoader([&](std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (name == "fail.me") throw lua::ScriptError("fail/me.lua refused");
        if (name != "a.b") return std::nullopt;
        name = "a/b.lua";
        return std::string("return { src = debug.getinfo(1, 'S').short_src }");
    });
    env->DoString("m = require('a.b') src = m.src");
    EXPECT_EQ(env->GetGlobal<std::string>("src"), "a/b.lua");
    // package.preload still answers after the hook declines.
    env->DoString("package.preload['pre'] = function() return 7 end v = require('pre')");
    EXPECT_EQ(env->GetGlobal<int>("v"), 7);
    EXPECT_NE(Fails("require('nowhere')").find("module 'nowhere' not found"), std::string::npos);
    EXPECT_NE(Fails("require('fail.me')").find("fail/me.lua refused"), std::string::npos);
    // The name is recorded before the loader decides, so "pre" appears too, although
    // package.preload supplied it. That proves the hook runs first, and once per require.
    EXPECT_EQ(asked, (std::vector<std::string>{"a.b", "pre", "nowhere", "fail.me"}));
}

}  // namespace

namespace {

TEST(EngineTypes, FromScripts) {
    engine::testing::ScopedEngine eng;
    auto env = lua::Env::Create();
    // Registers the scene from text, so LoadScene in the script can find it by name and create the
    // Hero object it lists.
    engine::SceneManager::RegisterScene("Level", R"({"name": "Level", "objects": [{"name": "Hero"}]})");
    // Engine values and objects behave differently here. A position is read as a copy and has to
    // be assigned back, while a transform is an object, so SetParent on the child shows when the
    // parent is searched.
    env->DoString(R"(
        local UE = CS.Engine
        local go = UE.GameObject('Box')
        local t = go.transform
        local p = t.position
        p.x = 3                      -- a copy: the transform does not move
        moved1 = t.position.x
        t.position = p
        moved2 = t.position.x
        local v = UE.Vector3(1, 2, 3) + UE.Vector3.one * 2
        vsum = v.x + v.y + v.z
        vtext = tostring(UE.Vector3(1, 2, 3))
        child = UE.GameObject('Child')
        child.transform:SetParent(t)
        found = t:Find('Child') == child.transform and child.transform.parent == t
        UE.PlayerPrefs.SetInt('k', 7)
        prefs = UE.PlayerPrefs.GetInt('k') + UE.PlayerPrefs.GetInt('missing') + UE.PlayerPrefs.GetInt('missing', 5)
        emptyText = UE.PlayerPrefs.GetString('nothing')
        loaded = UE.SceneManagement.SceneManager.LoadScene('Level', UE.SceneManagement.LoadSceneMode.Additive)
        hero = UE.GameObject.Find('Hero') ~= nil
        frames = UE.Time.frameCount
    )");
    EXPECT_EQ(env->GetGlobal<float>("moved1"), 0.0f);
    EXPECT_EQ(env->GetGlobal<float>("moved2"), 3.0f);
    // Vector3.one * 2 is (2, 2, 2), so the sum is (3, 4, 5), whose components add up to 12.
    EXPECT_EQ(env->GetGlobal<float>("vsum"), 12.0f);
    EXPECT_EQ(env->GetGlobal<std::string>("vtext"), "(1.00, 2.00, 3.00)");
    EXPECT_TRUE(env->GetGlobal<bool>("found"));
    // 7 is the stored value, a missing key without a default counts as 0, and the last one returns
    // its default of 5, which makes 12.
    EXPECT_EQ(env->GetGlobal<int>("prefs"), 12);
    EXPECT_EQ(env->GetGlobal<std::string>("emptyText"), "");
    EXPECT_TRUE(env->GetGlobal<bool>("loaded"));
    EXPECT_TRUE(env->GetGlobal<bool>("hero"));
    // The round trip uses the same key both ways. 'abc' was not produced by Encrypt, and its
    // decryption gives no value instead of raising an error, so the Ref read below is not valid.
    env->DoString("xx = CS.XXTEA.Decrypt(CS.XXTEA.Encrypt('secret', 'k'), 'k') bad = CS.XXTEA.Decrypt('abc', 'k')");
    EXPECT_EQ(env->GetGlobal<std::string>("xx"), "secret");
    EXPECT_FALSE(env->GetGlobal<lua::Ref>("bad").valid());
}

}  // namespace
