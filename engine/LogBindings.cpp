// Lua bindings of the debug log.
#include "engine/Format.h"
#include "engine/Log.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Registers three log levels with Lua as "Engine.Debug"; each takes any number of arguments but
// logs only the first, turned into text, and logs an empty text when called without arguments.
static void BindDebugClass() {
    lua::Class<Debug>("Engine.Debug")
        .Static("Log", [](const lua::Rest<FormatArg>& a) { Debug::Log(a.empty() ? std::string() : a[0].ToString()); })
        .Static("LogWarning", [](const lua::Rest<FormatArg>& a) { Debug::LogWarning(a.empty() ? std::string() : a[0].ToString()); })
        .Static("LogError", [](const lua::Rest<FormatArg>& a) { Debug::LogError(a.empty() ? std::string() : a[0].ToString()); });
}

void BindLogClasses() {
    BindDebugClass();
}
