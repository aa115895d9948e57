/*
 * Opens the three look-ups to Lua. The sprites list itself is not bound, so scripts can read
 * single sprites but cannot replace the list through this class.
 */
#include "ui/SpriteBehaviour.h"
#include "binding/LuaEnv.h"
#include "engine/Texture.h"
#include "ui/UiModule.h"

static void BindSpriteBehaviourClass() {
    lua::Class<SpriteBehaviour>("SpriteBehaviour")
        .Base<engine::MonoBehaviour>()
        .Method("ContainsSpriteName", &SpriteBehaviour::ContainsSpriteName)
        .Method("Get", &SpriteBehaviour::Get)
        .Method("GetByIndex", &SpriteBehaviour::GetByIndex);
}

void BindSpriteBehaviourClasses() {
    BindSpriteBehaviourClass();
}
