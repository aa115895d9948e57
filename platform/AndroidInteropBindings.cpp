// Lua bindings of the Android class interop stand-in (CS.Engine.AndroidJavaClass, ...).
#include "platform/AndroidInterop.h"
#include "binding/LuaEnv.h"
#include "platform/PlatformModule.h"

void BindAndroidInteropClasses() {
    using namespace platform;
    lua::Class<AndroidJavaObject>("Engine.AndroidJavaObject")
        .Ctor<std::string>()
        .Method("Call", [](AndroidJavaObject& o, const std::string& method) { o.Call(method); });
    lua::Class<AndroidJavaClass>("Engine.AndroidJavaClass")
        .Base<AndroidJavaObject>()
        .Ctor<std::string>()
        .Method("CallStatic", [](AndroidJavaClass& c, const std::string& method) { c.CallStatic(method); });
}
