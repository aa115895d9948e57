#pragma once
// Included by every test program that runs Lua: a stack imbalance found by a lua::StackGuard
// anywhere in the host fails the running test (release builds would only log it).
#include <gtest/gtest.h>

#include "binding/LuaStack.h"

namespace glyph_test {

inline const bool kLuaStackChecked = [] {
    lua::SetStackFaultHandler([](const std::string& text) { ADD_FAILURE() << text; });
    return true;
}();

}  // namespace glyph_test
