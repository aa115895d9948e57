// The scripts' message bus, the run-time types and containers made by the helpers, and delegates
// bound to methods, called from the scripts and from the host.
#include <limits>

#include "engine/SceneManager.h"
#include "scripting/HostTypes.h"
#include "scripting/XLuaMessenger.h"
#include "script_world.h"

using namespace scripttest;

namespace {

// Host methods for the delegate helpers: overloads told apart only by their parameter types,
// static and instance, and one inherited.
struct Target {
    // One list shared by the static methods and by each instance. It lasts for the whole process,
    // so a test that reads it clears it first.
    static inline std::vector<std::string> calls;
    static void Note(int n) { calls.push_back("int " + std::to_string(n)); }
    static void Note(const std::string& s) { calls.push_back("text " + s); }
    static void Sum(int a, float b) { calls.push_back("sum " + FormatArg(a + b).ToString()); }
    static void Zero() { calls.push_back("zero"); }
    // Records nothing: it is there to be refused, since no action type takes three arguments.
    static void Three(int, int, int) {}
    // The name in front shows which instance was reached, so a delegate bound to the wrong target
    // would be noticed.
    void Hit(float dmg) { calls.push_back(name + " hit " + FormatArg(dmg).ToString()); }
    void Hit(const std::string& why) { calls.push_back(name + " hit by " + why); }
    std::string name = "target";
};
// Declares nothing of its own, so whatever is found on it must come through the base class.
struct Champion : Target {};

}  // namespace

// Declared ahead because the constant below needs its address before the definition.
void BindDelegateTestClasses();
// The initializer is what matters: it hands over the registrar during static initialization,
// before any test builds an environment. The value itself is not read.
[[maybe_unused]] const bool kDelegateTestRegistered = lua::Registry::AddRegistrar(&BindDelegateTestClasses);
// Note and Hit are overloaded, so a plain &Target::Note would be ambiguous and the casts pick one
// signature each. Sum, Zero and Three have one signature and need no cast.
void BindDelegateTestClasses() {
    lua::Class<Target>("Test.Target")
        .Ctor<>()
        .Static("Note", static_cast<void (*)(int)>(&Target::Note))
        .Static("Note", static_cast<void (*)(const std::string&)>(&Target::Note))
        .Static("Sum", &Target::Sum)
        .Static("Zero", &Target::Zero)
        .Static("Three", &Target::Three)
        .Method("Hit", static_cast<void (Target::*)(float)>(&Target::Hit))
        .Method("Hit", static_cast<void (Target::*)(const std::string&)>(&Target::Hit))
        .Field("name", &Target::name);
    // Only the constructor is registered here; Base makes Target's members reachable from a
    // Champion.
    lua::Class<Champion>("Test.Champion").Base<Target>().Ctor<>();
}

namespace {

// The type map and the event table are static and would carry registered messages and listeners
// from one test into the next, so both are emptied before and after each test.
class MessageBusTest : public ScriptWorld {
protected:
    void SetUp() override {
        ScriptWorld::SetUp();
        XLuaMessenger::MessageNameTypeMap.clear();
        Messenger::eventTable().clear();
        // These are globals on purpose, so that later Run calls in the test can use them. fails
        // returns the error text of a call that raised and "no error" otherwise, which lets one
        // note cover both outcomes.
        Run(R"(
            Helper, Bus = CS.XLuaHelper, CS.XLuaMessenger
            Int, Str, Single = typeof(CS.System.Int32), typeof(CS.System.String), typeof(CS.System.Single)
            function fails(f) local ok, err = pcall(f) return not ok and tostring(err) or "no error" end
        )");
    }
    // The listeners are dropped before the base class tears its world down, so none made from a
    // script function is left over.
    void TearDown() override {
        XLuaMessenger::MessageNameTypeMap.clear();
        Messenger::eventTable().clear();
        ScriptWorld::TearDown();
    }
};

// The number after the backtick is the count of type parameters; nil and an empty table both give
// the plain delegate without one. Actions have forms for none, one, two and four types, callbacks
// for none to three. Asking twice for the same types gives equal types.
TEST_F(MessageBusTest, DelegateTypesByParameterCount) {
    Run(R"(
        local a, c = Helper.MakeGenericActionType, Helper.MakeGenericCallbackType
        note(a(nil).Name, a({}).Name, a({Int}).Name, a({Int, Str}).Name, a({Int, Str, Single, Int}).Name)
        note(c(nil).Name, c({Int}).Name, c({Int, Str}).Name, c({Int, Str, Single}).FullName)
        -- three or more types make the four-argument action: exactly four succeed
        note(fails(function() a({Int, Str, Single}) end):find("arity") ~= nil,
             fails(function() a({Int, Int, Int, Int, Int}) end):find("arity") ~= nil,
             fails(function() c({Int, Int, Int, Int}) end):find("arity") ~= nil)
        note(Helper.MakeGenericListType(Int).FullName, Helper.MakeGenericDictionaryType(Str, "Int32").Name)
        note(a({Int, Str}) == a({Int, Str}), a({Int}).IsGenericType, a({}).IsGenericType)
    )");
    EXPECT_EQ(Take(), (Strings{"Action Action Action`1 Action`2 Action`4",
                               "Callback Callback`1 Callback`2 Callback`3[System.Int32,System.String,System.Single]",
                               "true true true", "System.Collections.Generic.List`1[System.Int32] Dictionary`2", "true true false"}));
}

// The list starts as 3, 4, with 4.0 stored as the integer 4, and Add returns the index used.
// RemoveAt(0) leaves 4, Insert(0, 9) makes it 9, 4, and Remove(4) leaves 9, hence "1 9". In the
// map a missing key reads as nil, a second Add of a key raises and leaves the count at 1, and
// set_Item adds a key that is not there. Array elements start at zero.
TEST_F(MessageBusTest, ContainersConvertTheirElements) {
    Run(R"(
        local list = Helper.CreateListInstance(Int)
        note(list:Add(3), list:Add(4.0), list.Count, math.type(list:get_Item(0)), list:Contains(4), list:IndexOf(7))
        note(fails(function() list:Add("x") end):find("is not of type \"System.Int32\"") ~= nil)
        note(fails(function() list:get_Item(5) end):find("out of range") ~= nil)
        list:RemoveAt(0) list:Insert(0, 9) list:Remove(4)
        note(list.Count, list:get_Item(0))
        local map = Helper.CreateDictionaryInstance(Str, Int)
        map:Add("a", 1)
        note(fails(function() map:Add("a", 2) end), map:get_Item("zz"), map:Contains("a"), map.Count)
        map:set_Item("b", 2.0)
        note(#map.Keys, map:get_Item("b"))
        local arr = Helper.CreateArrayInstance(Single, 3)
        arr:SetValue(2.5, 1)
        note(arr.Length, arr:GetValue(0), arr:GetValue(1), fails(function() Helper.CreateArrayInstance(Int, -1) end):find("Non%-negative") ~= nil)
    )");
    EXPECT_EQ(Take(), (Strings{"0 1 2 integer true -1", "true", "true", "1 9",
                               "An item with the same key has already been added. Key: a nil true 1", "2 2", "3 0.0 2.5 true"}));
}

// Arguments reach the listener in its own types: 3 arrives as an integer and the text "7" as the
// number 7. A broadcast without listeners does nothing. Once the last listener is gone, the
// two-argument delegate is accepted under "Score" although the map still holds the one-argument
// type: the check is against the current listeners, not against the map.
TEST_F(MessageBusTest, ListenersGetConvertedArgumentsUntilRemoved) {
    Run(R"(
        Bus.MessageNameTypeMap:set_Item("Score", Helper.MakeGenericCallbackType({Int}))
        Bus.MessageNameTypeMap:set_Item("Pair", Helper.MakeGenericCallbackType({Int, Str}))
        onScore = function(v) note("score", v, math.type(v)) end
        Bus.AddListener("Score", Bus.CreateDelegate("Score", onScore))
        Bus.Broadcast("Score", 3)
        Bus.Broadcast("Nobody", 1)
        -- a listener of another delegate type is refused and the chain stays
        local pair = Bus.CreateDelegate("Pair", function(a, b) note("pair", a, b) end)
        note(fails(function() Bus.AddListener("Score", pair) end))
        Bus.Broadcast("Score", "7")
        -- the same function makes the same listener: removing the last one removes the entry
        Bus.RemoveListener("Score", Bus.CreateDelegate("Score", onScore))
        Bus.Broadcast("Score", 1)
        Bus.AddListener("Score", pair)
        Bus.Broadcast("Score", 5, "five")
    )");
    EXPECT_EQ(Take(), (Strings{"score 3 integer",
                               "Attempting to add listener with inconsistent signature for event type Score. Current listeners have "
                               "type Callback`1 and listener being added has type Callback`2",
                               "score 7 integer", "pair 5 five"}));
}

// Four ways to fail: a name without a registered type gives nil and a log line, while a listener
// that raises, an argument that cannot be converted and a wrong number of arguments raise out of
// Broadcast.
TEST_F(MessageBusTest, FailuresAreLoggedAndRaisedAsBroadcastErrors) {
    Run(R"(
        note(Bus.CreateDelegate("Missing", print))
        Bus.MessageNameTypeMap:set_Item("Score", Helper.MakeGenericCallbackType({Int}))
        Bus.AddListener("Score", Bus.CreateDelegate("Score", function(v) error("boom") end))
        note(fails(function() Bus.Broadcast("Score", 1) end))
        note(fails(function() Bus.Broadcast("Score", "abc") end))
        note(fails(function() Bus.Broadcast("Score", 1, 2) end) ~= "no error")
    )");
    Strings out = Take();
    // Ends the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "nil");
    const std::string kBroadcast = "Broadcasting message \"Score\" but listeners have a different signature than the broadcaster.";
    // A listener that raises is reported in the same words as a mismatch, although its signature
    // fits; the log line about the target of an invocation tells the two apart.
    EXPECT_NE(out[1].find(kBroadcast), std::string::npos) << out[1];
    EXPECT_NE(out[2].find(kBroadcast), std::string::npos) << out[2];
    EXPECT_EQ(out[3], "true");
    EXPECT_EQ(logs.count(LogType::Error, "You should register eventType : Missing first!"), 1);
    // The script passed the integer 1, but the bus reports it as System.Double.
    EXPECT_EQ(logs.count(LogType::Error, "Exception has been thrown by the target of an invocation.:arg1 = 1, typeof(arg1) = System.Double"), 1);
    // A failed conversion leaves two lines: first the cast reports the text it could not read,
    // then the call fails because the value is still the string "abc".
    EXPECT_EQ(logs.count(LogType::Error, "Input string was not in a correct format. : Unknow cast type : System.Int32, valueObj type : System.String"), 1);
    EXPECT_EQ(logs.count(LogType::Error, "Object of type 'System.String' cannot be converted to type 'System.Int32'.:arg1 = abc, typeof(arg1) = System.String"), 1);
}

// A fraction halfway between two integers goes to the even one: 2.5 gives 2 and 3.5 gives 4. A
// cast that fails does not raise; it logs the reason and returns the value as it came, so 300 for
// a byte comes back as 300.0 and 5 for a TimeSpan as 5.0. nil stays nil.
TEST_F(MessageBusTest, CastTypeTable) {
    Run(R"(
        local cast = Bus.CastType
        local t = {}
        note(cast(typeof(CS.System.Byte), 7), math.type(cast(Int, 2.5)), cast(Int, 2.5), cast(Int, 3.5), cast(Single, "2.5"),
             cast(typeof(CS.System.Boolean), "True"), cast(Str, 12), cast(typeof(CS.System.Object), t) == t)
        note(cast(typeof(CS.System.Byte), 300), cast(typeof(CS.System.TimeSpan), 5), cast(Int, nil))
    )");
    EXPECT_EQ(Take(), (Strings{"7 integer 2 4 2.5 true 12 true", "300.0 5.0 nil"}));
    EXPECT_EQ(logs.count(LogType::Error, "Value was either too large or too small for an unsigned byte. : Unknow cast type : System.Byte"), 1);
    EXPECT_EQ(logs.count(LogType::Error, "Unknow cast type : System.TimeSpan, valueObj type : System.Double"), 1);
}

TEST_F(MessageBusTest, ASceneLoadDropsEveryListener) {
    // Registered first, so that the script can load the scene by its name.
    SceneManager::RegisterScene("Next", R"({"name": "Next", "objects": []})");
    // The second Broadcast follows the load within the same script, with no frame between, so its
    // missing note shows that the listeners go with the load itself.
    Run(R"(
        Bus.MessageNameTypeMap:set_Item("Tick", Helper.MakeGenericCallbackType({Int}))
        Bus.AddListener("Tick", Bus.CreateDelegate("Tick", function(n) note("tick", n) end))
        Bus.Broadcast("Tick", 1)
        CS.Engine.SceneManagement.SceneManager.LoadScene("Next")
        Bus.Broadcast("Tick", 2)
    )");
    EXPECT_EQ(Take(), (Strings{"tick 1"}));
    EXPECT_TRUE(Messenger::eventTable().empty());
    EXPECT_NE(GameObject::Find("MessengerHelper"), nullptr);  // kept across the load
}

TEST_F(MessageBusTest, TheHostBroadcastsAndCallsDelegatesMadeByTheHelpers) {
    // OnHit is defined with a colon, so the delegate has to pass enemy as self; the note "orc
    // takes 1.5" shows that it does. A type as the target asks for a static method, as with
    // Logger. An unknown name and a nil target raise when the delegate is created, not when it is
    // called.
    Run(R"(
        Bus.MessageNameTypeMap:set_Item("Hit", Helper.MakeGenericActionType({Str, Single}))
        Bus.AddListener("Hit", Bus.CreateDelegate("Hit", function(who, dmg) note("hit", who, dmg) end))
        enemy = {name = "orc"}
        function enemy:OnHit(dmg) note(self.name, "takes", dmg) end
        onHit = Helper.CreateActionDelegate(enemy, "OnHit", {Single})
        logIt = Helper.CreateCallbackDelegate(typeof(CS.Logger), "Log", {typeof(CS.System.Object)})
        note(fails(function() Helper.CreateActionDelegate(typeof(CS.Logger), "NoSuchMethod", {}) end):find("NoSuchMethod") ~= nil)
        note(fails(function() Helper.CreateActionDelegate(nil, "OnHit", {}) end):find("Delegate to an instance method cannot have null 'this'.", 1, true) ~= nil)
    )");
    using hosttypes::Boxed;
    XLuaMessenger::Broadcast("Hit", {Boxed::Str("hero"), Boxed::Num(2)});
    auto onHit = env->GetGlobal<std::shared_ptr<HostDelegate>>("onHit");
    // The calls below go through this pointer, so the test stops here if it is null.
    ASSERT_TRUE(onHit);
    EXPECT_EQ(onHit->type()->FullName(), "System.Action`1[System.Single]");
    onHit->DynamicInvoke({Boxed::Num(1.5, "System.Single")});
    // The delegate takes one argument; a call with none throws and must add no note.
    EXPECT_THROW(onHit->DynamicInvoke({}), std::invalid_argument);
    env->GetGlobal<std::shared_ptr<HostDelegate>>("logIt")->DynamicInvoke({Boxed::Str("from a delegate")});
    // Nothing was taken since the script ran, so its two results come first and the calls from the
    // host follow in their order.
    EXPECT_EQ(Take(), (Strings{"true", "true", "hit hero 2.0", "orc takes 1.5"}));
    EXPECT_TRUE(logs.contains("from a delegate"));
}

// A method is found by its name and exactly the given parameter types, static through a type and
// instance through a target (inherited ones too); anything that does not fit raises at creation.
TEST_F(MessageBusTest, DelegatesBindTheMethodOfExactlyTheGivenParameterTypes) {
    // Static and shared, so calls recorded earlier would spoil the comparison at the end.
    Target::calls.clear();
    // The delegates are kept in globals so that the host can fetch them by name. why returns
    // "made" when a creation succeeds, so a delegate that should have been refused shows up as a
    // mismatch. Parameter types are not converted or reordered: {Single} fits neither Note, and
    // {Single, Int} does not fit Sum(int, float).
    Run(R"(
        local T = typeof(CS.Test.Target)
        noteInt = Helper.CreateActionDelegate(T, "Note", {Int})
        noteText = Helper.CreateCallbackDelegate(T, "Note", {Str})
        sum = Helper.CreateActionDelegate(T, "Sum", {Int, Single})
        zero = Helper.CreateActionDelegate(T, "Zero", nil)
        local champion = CS.Test.Champion()
        champion.name = "champion"
        hitFloat = Helper.CreateActionDelegate(champion, "Hit", {Single})
        hitText = Helper.CreateCallbackDelegate(champion, "Hit", {Str})
        local function why(f) local ok, err = pcall(f) return ok and "made" or tostring(err) end
        note(why(function() Helper.CreateActionDelegate(T, "Note", {Single}) end))
        note(why(function() Helper.CreateActionDelegate(T, "Sum", {Single, Int}) end))
        note(why(function() Helper.CreateActionDelegate(T, "Missing", {Int}) end))
        note(why(function() Helper.CreateActionDelegate(T, "Note", {}) end))
        note(why(function() Helper.CreateActionDelegate(T, "Sum", nil) end))
        note(why(function() Helper.CreateActionDelegate(T, "Hit", {Single}) end))
        note(why(function() Helper.CreateActionDelegate(champion, "Note", {Int}) end))
        note(why(function() Helper.CreateActionDelegate(T, "Three", {Int, Int, Int}) end))  -- no three-argument action
    )");
    Strings refused = Take();
    // In the order of the eight notes. With no parameter types the name has to settle the choice:
    // Note has two overloads and is ambiguous, while Sum is found but takes parameters.
    const char* kExpected[] = {
        "no method Test.Target.Note takes exactly (System.Single)",
        "no method Test.Target.Sum takes exactly (System.Single, System.Int32)",
        "Test.Target has no method 'Missing'",
        "more than one method Test.Target.Note fits",
        "Test.Target.Sum takes parameters, the delegate none",
        "Delegate to an instance method cannot have null 'this'.",
        "Test.Champion.Note is a static method",  // the target's run-time class, the method inherited
        "arity of the generic type definition",
    };
    // The loop runs over refused and indexes kExpected with the same number, so equal sizes keep
    // it inside the array.
    ASSERT_EQ(refused.size(), std::size(kExpected));
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_NE(refused[i].find(kExpected[i]), std::string::npos) << refused[i];

    using hosttypes::Boxed;
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a lambda
    // that returns one.
    auto get = [&](const char* name) {
        auto d = env->GetGlobal<std::shared_ptr<HostDelegate>>(name);
        EXPECT_TRUE(d) << name;
        return d;
    };
    get("noteInt")->DynamicInvoke({Boxed::Int(5)});
    get("noteText")->DynamicInvoke({Boxed::Str("x")});
    get("sum")->DynamicInvoke({Boxed::Int(2), Boxed::Num(0.5, "System.Single")});
    get("zero")->DynamicInvoke({});
    get("hitFloat")->DynamicInvoke({Boxed::Num(1.5, "System.Single")});
    get("hitText")->DynamicInvoke({Boxed::Str("arrow")});
    // Each delegate reached its own overload, in the order of the calls; 2 and 0.5 add up to 2.5.
    // The name "champion", set by the script, shows that the inherited Hit ran on that same
    // instance.
    EXPECT_EQ(Target::calls, (Strings{"int 5", "text x", "sum 2.5", "zero", "champion hit 1.5", "champion hit by arrow"}));
    EXPECT_EQ(get("hitText")->type()->FullName(), "Callback`1[System.String]");
}

}  // namespace

// The platform's conversion to each integral type code takes exactly that type's range; one step
// beyond either end is the overflow naming the type.
TEST(HostTypeConversion, EachIntegralCodeTakesExactlyItsRange) {
    using hosttypes::Boxed;
    using hosttypes::TypeCode;
    // lo and hi are the outermost values a double can carry for the type. Up to 32 bits these are
    // the exact limits; for the 64-bit codes hi is the largest double below the limit, 2^63 - 1024
    // and 2^64 - 2048.
    struct Case { TypeCode code; double lo, hi; const char* phrase; };
    const Case cases[] = {
        {TypeCode::Char, 0, 65535, "a character"},      {TypeCode::SByte, -128, 127, "a signed byte"},
        {TypeCode::Byte, 0, 255, "an unsigned byte"},   {TypeCode::Int16, -32768, 32767, "an Int16"},
        {TypeCode::UInt16, 0, 65535, "a UInt16"},       {TypeCode::Int32, -2147483648.0, 2147483647.0, "an Int32"},
        {TypeCode::UInt32, 0, 4294967295.0, "a UInt32"}, {TypeCode::Int64, -9223372036854775808.0, 9.2233720368547748e18, "an Int64"},
        {TypeCode::UInt64, 0, 1.8446744073709550e19, "a UInt64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        // Characters convert from integers only; every other code from numbers too.
        auto from = [&](double v) {
            return c.code == TypeCode::Char ? Boxed::Int(static_cast<int64_t>(v)) : Boxed::Num(v);
        };
        EXPECT_EQ(static_cast<double>(hosttypes::ConvertTo(from(c.lo), c.code).integer), c.lo);
        Boxed top = hosttypes::ConvertTo(from(c.hi), c.code);
        // The result sits in a signed field, where a UInt64 of 2^63 or more reads as negative; the
        // cast back restores its value before the comparison.
        EXPECT_EQ(c.code == TypeCode::UInt64 ? static_cast<double>(static_cast<uint64_t>(top.integer)) : static_cast<double>(top.integer), c.hi);
        // Near 2^63 and 2^64 neighbouring doubles lie 1024 or more apart, so adding 1 would round
        // back to the same value and stay in range. A step of 1e4 is large enough to leave it.
        const bool wide = c.code == TypeCode::Int64 || c.code == TypeCode::UInt64;
        for (double outside : {c.lo - (wide ? 1e4 : 1), c.hi + (wide ? 1e4 : 1)}) {
            try {
                hosttypes::ConvertTo(from(outside), c.code);
                // Reached only when the conversion did not throw. The handler takes out_of_range
                // alone, so an exception of another kind also fails the test.
                ADD_FAILURE() << outside << " converted";
            } catch (const std::out_of_range& e) {
                EXPECT_EQ(std::string(e.what()), std::string("Value was either too large or too small for ") + c.phrase + ".");
            }
        }
    }
}

// The 64-bit codes at their exact ends, from every kind of source: one step past an end overflows
// whatever the source (a double just past it, an integer, an unsigned bit pattern, a text).
TEST(HostTypeConversion, SixtyFourBitCodesAtTheirExactEnds) {
    using hosttypes::Boxed;
    using hosttypes::TypeCode;
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    // bits is the result as a signed 64-bit pattern: 2^64 - 2048 appears as -2048 and 2^63 as
    // kMin. It is not looked at when fits is false.
    struct Case { Boxed from; TypeCode code; bool fits; int64_t bits; };
    // Num carries a double, while Int keeps the full 64 bits and its type name tells how to read
    // them: -1 is 2^64 - 1 as a UInt64 but a negative number as an Int64, so it fits just one of
    // the two codes. kMax - 1023 is 2^63 - 1024. The last two rows send wide values to 32-bit
    // codes, where they must overflow and not be cut down to their low bits.
    const Case cases[] = {
        {Boxed::Num(9223372036854775808.0), TypeCode::Int64, false, 0},          // 2^63
        {Boxed::Num(9223372036854774784.0), TypeCode::Int64, true, kMax - 1023},  // the double below 2^63
        {Boxed::Num(-9223372036854775808.0), TypeCode::Int64, true, kMin},
        {Boxed::Int(kMax, "System.Int64"), TypeCode::Int64, true, kMax},
        {Boxed::Int(kMin, "System.Int64"), TypeCode::Int64, true, kMin},
        {Boxed::Int(-1, "System.UInt64"), TypeCode::Int64, false, 0},            // 2^64 - 1 as a pattern
        {Boxed::Str("9223372036854775807"), TypeCode::Int64, true, kMax},
        {Boxed::Str("9223372036854775808"), TypeCode::Int64, false, 0},
        {Boxed::Num(18446744073709551616.0), TypeCode::UInt64, false, 0},        // 2^64
        {Boxed::Num(18446744073709549568.0), TypeCode::UInt64, true, -2048},      // the double below 2^64
        {Boxed::Num(9223372036854775808.0), TypeCode::UInt64, true, kMin},        // 2^63 as a pattern
        {Boxed::Int(-1, "System.UInt64"), TypeCode::UInt64, true, -1},
        {Boxed::Int(-1, "System.Int64"), TypeCode::UInt64, false, 0},
        {Boxed::Int(kMax, "System.Int64"), TypeCode::UInt64, true, kMax},
        {Boxed::Str("18446744073709551615"), TypeCode::UInt64, true, -1},
        {Boxed::Int(kMax, "System.Int64"), TypeCode::Int32, false, 0},
        {Boxed::Int(-1, "System.UInt64"), TypeCode::UInt32, false, 0},
    };
    for (const Case& c : cases) {
        // Names the source value, its type and the target code in a failure message, as the rows
        // have no label of their own.
        SCOPED_TRACE(c.from.ToString() + " " + c.from.typeName + " to code " + std::to_string(static_cast<int>(c.code)));
        if (c.fits) {
            EXPECT_EQ(hosttypes::ConvertTo(c.from, c.code).integer, c.bits);
        } else {
            EXPECT_THROW(hosttypes::ConvertTo(c.from, c.code), std::out_of_range);
        }
    }
}
