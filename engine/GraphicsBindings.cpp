// Lua bindings of blits, the random source and the audio stand-in.
#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Random.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

void BindGraphicsClass() {
    lua::Class<Graphics>("Engine.Graphics")
        .Static("Blit", [](Texture* s, RenderTexture* d) { Graphics::Blit(s, d); })
        .Static("Blit", [](Texture* s, RenderTexture* d, Material* m) { Graphics::Blit(s, d, m, -1); })
        .Static("Blit", [](Texture* s, RenderTexture* d, Material* m, int pass) { Graphics::Blit(s, d, m, pass); });
}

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

void BindAudioClass() {
    lua::Class<Audio>("Engine.Audio").Static("Play", &Audio::Play);
}
}  // namespace

void BindGraphicsClasses() {
    BindGraphicsClass();
    BindRandomClass();
    BindAudioClass();
}
