// Lua bindings of the random source.
#include <cmath>

#include "engine/Random.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

void BindRandomClass() {
    lua::Class<Random>("Engine.Random")
        .Static("InitState", [](int seed) { Random::InitState(static_cast<uint32_t>(seed)); })
        .Static("Range", [](double a, double b) -> double {
            // Two whole numbers draw a whole number (max excluded), else a float (both included).
            if (a == std::floor(a) && b == std::floor(b)) return Random::Range(static_cast<int>(a), static_cast<int>(b));
            return Random::Range(static_cast<float>(a), static_cast<float>(b));
        })
        .StaticProperty("value", &Random::value);
}
}  // namespace

void BindRandomClasses() {
    BindRandomClass();
}
