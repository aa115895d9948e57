// Lua bindings of the float helpers.
#include "engine/Mathf.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

static void BindMathfClass() {
    lua::Class<Mathf>("Engine.Mathf")
        .Static("Approximately", &Mathf::Approximately)
        // (current, target, velocity, smoothTime, deltaTime) -> value, velocity
        .Static("SmoothDamp", [](float current, float target, float velocity, float smoothTime, float dt) {
            float value = Mathf::SmoothDamp(current, target, velocity, smoothTime, dt);
            return std::tuple(value, velocity);
        });
}

void BindMathfClasses() {
    BindMathfClass();
}
