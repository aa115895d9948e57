#pragma once
// Base fixture of the tests that call host members from Lua: a fresh engine world, a log capture
// and one Lua environment with every binding.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Testing.h"
#include "binding/LuaEnv.h"

namespace glyph_test {

class LuaTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine eng;
    engine::testing::LogCapture log;
    std::unique_ptr<lua::Env> env = lua::Env::Create();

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
