// The native modules: lpeg running on the host's Lua (its errors reach the script's pcall), the
// JSON codec, and the modules this build does not have.
#include <gtest/gtest.h>

#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"
#include "binding/NativeModules.h"

namespace {

// Each test gets its own engine scope and Lua environment, and SetUp installs the native modules
// before a script can require them. A test runs Lua chunks that leave their findings in globals,
// then reads these back and compares them. Errors that a chunk provokes are caught by pcall inside
// it, so one chunk can collect several outcomes and still run to its end.
class NativeModulesTest : public ::testing::Test {
protected:
    // Declared before env so that it is built first and destroyed last: the Lua environment is
    // gone before the engine scope ends.
    engine::testing::ScopedEngine eng;
    std::unique_ptr<lua::Env> env = lua::Env::Create();
    void SetUp() override { lua::AddNativeModules(*env); }
};

TEST_F(NativeModulesTest, OrderAndAvailability) {
    std::vector<std::string> names;
    for (auto& m : lua::NativeModules()) names.push_back(m.name);
    // The whole list is compared, so adding, removing or reordering a module means changing this
    // line too.
    EXPECT_EQ(names, (std::vector<std::string>{"libpdebug", "pb", "protobuf.c", "sproto.core", "lpeg", "crypt",
                                               "rapidjson", "luarandom"}));
    // The list itself says which modules are absent; where all are available, this loop checks
    // nothing.
    for (auto& m : lua::NativeModules()) {
        if (m.available) continue;
        env->DoString(std::string("ok, err = pcall(require, '") + m.name + "')");
        EXPECT_FALSE(env->GetGlobal<bool>("ok"));
        EXPECT_NE(env->GetGlobal<std::string>("err").find(std::string("module '") + m.name + "' is not available in this build"),
                  std::string::npos);
    }
}

TEST_F(NativeModulesTest, LpegMatchesAndItsErrorsReachPcall) {
    // The commas are matched outside the captures, so the table holds only the digit runs. The
    // grammar's rule S calls itself before consuming a character, which lpeg refuses as left
    // recursion. The last match runs after both errors to show that lpeg still works: on 'aaab' it
    // stops at the b.
    env->DoString(R"(
        local lpeg = require('lpeg')
        local digits = lpeg.C(lpeg.R('09')^1)
        local list = lpeg.Ct(digits * (',' * digits)^0)
        local t = list:match('12,345,6')
        joined = table.concat(t, '|')
        -- an error raised by Lua code that lpeg calls back during a match
        okCb, errCb = pcall(lpeg.match, lpeg.P(1) / function() error('inside capture') end, 'x')
        -- an error raised by lpeg itself (through luaL_error)
        okLp, errLp = pcall(function() return lpeg.match(lpeg.P({ 'S', S = lpeg.V('S') * 'a' }), 'a') end)
        after = lpeg.match(lpeg.C(lpeg.P('a')^1), 'aaab')
    )");
    EXPECT_EQ(env->GetGlobal<std::string>("joined"), "12|345|6");
    EXPECT_FALSE(env->GetGlobal<bool>("okCb"));
    EXPECT_NE(env->GetGlobal<std::string>("errCb").find("inside capture"), std::string::npos);
    EXPECT_FALSE(env->GetGlobal<bool>("okLp"));
    EXPECT_NE(env->GetGlobal<std::string>("errLp").find("left recursive"), std::string::npos);
    EXPECT_EQ(env->GetGlobal<std::string>("after"), "aaa");
}

// Integers at the ends of the 64-bit range: the signed ones exact, a larger unsigned one a float.
TEST_F(NativeModulesTest, JsonIntegersAtTheEndsOfTheRange) {
    // The type is checked beside the value because Lua compares integers and floats by value:
    // -2^63 is exact as a float and would equal math.mininteger. 18446744073709551615 is 2^64 - 1,
    // which a double cannot hold, so it rounds to 2^64.
    env->DoString(R"(
        local json = require('rapidjson')
        local t = json.decode('[9223372036854775807, -9223372036854775808, 18446744073709551615, 9223372036854775808]')
        top = math.type(t[1]) == 'integer' and t[1] == math.maxinteger
        bottom = math.type(t[2]) == 'integer' and t[2] == math.mininteger
        past = math.type(t[3]) == 'float' and t[3] == 2^64 and math.type(t[4]) == 'float' and t[4] == 2^63
        text = json.encode({ math.maxinteger, math.mininteger })
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("top"));
    EXPECT_TRUE(env->GetGlobal<bool>("bottom"));
    EXPECT_TRUE(env->GetGlobal<bool>("past"));
    EXPECT_EQ(env->GetGlobal<std::string>("text"), "[9223372036854775807,-9223372036854775808]");
}

TEST_F(NativeModulesTest, JsonRoundTrip) {
    // Malformed text makes decode return nil and a message, so that call needs no pcall, while
    // encode raises on a function or a cycle. The 100000 brackets are balanced, so only their
    // depth can be the reason for refusal.
    env->DoString(R"(
        local json = require('rapidjson')
        local text = json.encode({ name = 'w', n = 3, list = { 1, 2.5, 'x', true } })
        local back = json.decode(text)
        ok = back.name == 'w' and back.n == 3 and back.list[2] == 2.5 and back.list[4] == true
        arr = json.encode({ 1, 2, 3 })
        nul = json.decode('[null]')[1] == json.null
        bad, why = json.decode('{oops')
        encFn = pcall(json.encode, { f = print })
        local cyc = {} cyc.self = cyc
        encCyc = pcall(json.encode, cyc)
        deep = pcall(json.decode, string.rep('[', 100000) .. string.rep(']', 100000))
    )");
    EXPECT_TRUE(env->GetGlobal<bool>("ok"));
    EXPECT_EQ(env->GetGlobal<std::string>("arr"), "[1,2,3]");
    EXPECT_TRUE(env->GetGlobal<bool>("nul"));
    // A nil global reads back as a Ref that is not valid.
    EXPECT_EQ(env->GetGlobal<lua::Ref>("bad").valid(), false);
    EXPECT_NE(env->GetGlobal<std::string>("why").find("malformed"), std::string::npos);
    EXPECT_FALSE(env->GetGlobal<bool>("encFn"));
    EXPECT_FALSE(env->GetGlobal<bool>("encCyc"));
    EXPECT_FALSE(env->GetGlobal<bool>("deep"));  // refused, not a stack overflow
}

}  // namespace
