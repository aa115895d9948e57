#pragma once
// Base fixture of the tests that call host members from Lua: a fresh engine world, a log capture
// and one Lua environment with every binding. Every stack guard in the host fails the test on an
// imbalance, and at the end the environment's stack must be as the fixture found it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"
#include "tests/support/LuaStackCheck.h"

namespace glyph_test {

class LuaTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    std::unique_ptr<lua::Env> env = lua::Env::Create();
    int initialTop = env && env->alive() ? lua_gettop(env->state()) : 0;

    void TearDown() override {
        if (env && env->alive()) {
            EXPECT_EQ(lua_gettop(env->state()), initialTop) << "the test left values on the Lua stack";
        }
    }

    // Runs a text expected to fail; returns the error text.
    std::string Fails(const std::string& code) {
        try {
            env->DoString(code);
        } catch (const lua::LuaException& e) {
            return e.message();
        }
        ADD_FAILURE() << "no error from: " << code;
        return {};
    }
};

}  // namespace glyph_test
