#include "binding/LuaEnv.h"
#include "scripting/Loom.h"
#include "scripting/ScriptingModule.h"

static void BindLoomClass() {
    lua::Class<Loom>("Loom")
        .Base<engine::MonoBehaviour>()
        .StaticProperty("Current", &Loom::Current)
        .StaticProperty("initialized", &Loom::initialized)
        .StaticProperty("maxThreads", [] { return Loom::maxThreads; })
        .StaticProperty("numThreads", [] { return Loom::numThreads.load(); })
        .Static("QueueOnMainThread", [](std::function<void()> action) { Loom::QueueOnMainThread(std::move(action)); })
        .Static("QueueOnMainThread", [](std::function<void()> action, float time) { Loom::QueueOnMainThread(std::move(action), time); })
        // Lua runs on the main thread only: a script function handed over here runs there, in the
        // next frame, instead of on a worker thread.
        .Static("RunAsync", [](std::function<void()> a) { Loom::QueueOnMainThread(std::move(a)); });
}

void BindLoomClasses() {
    BindLoomClass();
}
