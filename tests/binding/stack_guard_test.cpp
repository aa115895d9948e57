// The stack-balance guard: an imbalance is reported with its place, declared pushes and results
// are not, unwinding by an error is not checked, and a conversion that leaves a stray value is
// caught by the guard of the member dispatch (so every binding test checks its stack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/LuaEnv.h"
#include "tests/support/LuaTest.h"

namespace {

// A value whose conversion is faulty: Push leaves two values where it should leave one.
struct Stray {
    int v = 0;
};

}  // namespace

template <>
struct lua::Conv<Stray> {
    static bool Check(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static Stray Get(lua_State* L, int i) { return Stray{static_cast<int>(lua_tointeger(L, i))}; }
    static void Push(lua_State* L, const Stray& s) {
        lua_pushinteger(L, s.v);
        lua_pushinteger(L, s.v);
    }
};

namespace {

struct StrayMaker {
    static Stray Make(int v) { return Stray{v}; }
};

void BindStrayMakerClass() { lua::Class<StrayMaker>("Test.StrayMaker").Static("Make", &StrayMaker::Make); }
[[maybe_unused]] const bool kStrayRegistered = lua::Registry::AddRegistrar(&BindStrayMakerClass);

int LeakOne(lua_State* L) {
    lua::StackGuard guard(L);
    lua_pushinteger(L, 1);
    return 0;
}
int PushTwoResults(lua_State* L) {
    lua::StackGuard guard(L);
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    return guard.Results(2);
}
int FailHalfway(lua_State* L) {
    lua::StackGuard guard(L);
    lua_pushinteger(L, 1);
    return luaL_error(L, "failed halfway");
}

class StackGuardTest : public glyph_test::LuaTest {
protected:
    std::vector<std::string> faults;
    lua::StackFaultHandler previous;

    void SetUp() override {
        previous = lua::SetStackFaultHandler([this](const std::string& text) { faults.push_back(text); });
    }
    void TearDown() override {
        lua::SetStackFaultHandler(previous);
        LuaTest::TearDown();
    }
};

TEST_F(StackGuardTest, ReportsAnImbalanceWithItsPlace) {
    lua_State* L = env->state();
    int top = lua_gettop(L);
    {
        lua::StackGuard guard(L);
        lua_pushnil(L);
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("stack_guard_test.cpp"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("top " + std::to_string(top + 1) + ", expected " + std::to_string(top)), std::string::npos)
        << faults[0];
    lua_settop(L, top);

    faults.clear();
    {
        lua::StackGuard push(L, 1);
        lua_pushnil(L);
    }
    {
        lua::StackGuard pop(L, -1);
        lua_pop(L, 1);
    }
    EXPECT_TRUE(faults.empty());
}

TEST_F(StackGuardTest, ChecksCFunctionResultsButNotErrorUnwinding) {
    lua_State* L = env->state();
    lua_register(L, "LeakOne", &LeakOne);
    lua_register(L, "PushTwoResults", &PushTwoResults);
    lua_register(L, "FailHalfway", &FailHalfway);

    env->DoString("a, b = PushTwoResults()");
    EXPECT_EQ(env->GetGlobal<int>("b"), 2);
    EXPECT_NE(Fails("FailHalfway()").find("failed halfway"), std::string::npos);
    EXPECT_TRUE(faults.empty()) << faults.front();

    env->DoString("LeakOne()");
    EXPECT_EQ(faults.size(), 1u);
}

TEST_F(StackGuardTest, CatchesAConversionThatLeavesAStrayValue) {
    env->DoString("v = CS.Test.StrayMaker.Make(7)");
    EXPECT_EQ(env->GetGlobal<int>("v"), 7);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Dispatch"), std::string::npos) << faults[0];
}

}  // namespace
