// Lua bindings of the Android class interop stand-in (CS.UnityEngine.AndroidJavaClass, ...).
#include "platform/AndroidInterop.h"
#include "scripting/lua/LuaEnv.h"

GLYPH_LUA_BINDINGS(AndroidInterop) {
    using namespace platform;
    lua::Class<AndroidJavaObject>("UnityEngine.AndroidJavaObject")
        .Ctor<std::string>()
        .Method("Call", [](AndroidJavaObject& o, const std::string& method) { o.Call(method); });
    lua::Class<AndroidJavaClass>("UnityEngine.AndroidJavaClass")
        .Base<AndroidJavaObject>()
        .Ctor<std::string>()
        .Method("CallStatic", [](AndroidJavaClass& c, const std::string& method) { c.CallStatic(method); });
}
