// Lua bindings of blits.
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Registers the blit overloads with Lua as "Engine.Graphics"; the form with a material but no pass
// hands on -1, so that every pass of the material's shader runs in turn.
void BindGraphicsClass() {
    lua::Class<Graphics>("Engine.Graphics")
        .Static("Blit", [](Texture* s, RenderTexture* d) { Graphics::Blit(s, d); })
        .Static("Blit", [](Texture* s, RenderTexture* d, Material* m) { Graphics::Blit(s, d, m, -1); })
        .Static("Blit", [](Texture* s, RenderTexture* d, Material* m, int pass) { Graphics::Blit(s, d, m, pass); });
}
}  // namespace

void BindGraphicsClasses() {
    BindGraphicsClass();
}
