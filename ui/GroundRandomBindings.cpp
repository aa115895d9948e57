/*
 * Exposes the texture list to Lua, so scripts can reach the candidates OnEnable draws from.
 */
#include "engine/Texture.h"
#include "ui/GroundRandom.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindGroundRandomClass() {
    lua::Class<GroundRandom>("GroundRandom")
        .Base<engine::MonoBehaviour>()
        .Field("textures", &GroundRandom::textures);
}

void BindGroundRandomClasses() {
    BindGroundRandomClass();
}
