// Lua bindings of the float helpers.
#include "engine/Mathf.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Mathf.SmoothDamp(current, target, velocity, smoothTime, deltaTime) -> value, velocity
static int MathfSmoothDamp(lua_State* L) {
    lua::StackGuard guard(L);
    float v[5];
    for (int i = 0; i < 5; ++i) {
        if (!lua::Conv<float>::Check(L, i + 1)) return luaL_error(L, "invalid arguments to Engine.Mathf.SmoothDamp");
        v[i] = lua::Conv<float>::Get(L, i + 1);
    }
    float out = Mathf::SmoothDamp(v[0], v[1], v[2], v[3], v[4]);
    lua::Conv<float>::Push(L, out);
    lua::Conv<float>::Push(L, v[2]);
    return guard.Results(2);
}

static void BindMathfClass() {
    lua::Class<Mathf>("Engine.Mathf")
        .Static("Approximately", &Mathf::Approximately)
        .StaticRaw("SmoothDamp", &MathfSmoothDamp);
}

void BindMathfClasses() {
    BindMathfClass();
}
