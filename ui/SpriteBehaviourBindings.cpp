#include "ui/SpriteBehaviour.h"
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"
#include "engine/Texture.h"

void BindSpriteBehaviourClass() {
    lua::Class<SpriteBehaviour>("SpriteBehaviour")
        .Base<engine::MonoBehaviour>()
        .Method("ContainsSpriteName", &SpriteBehaviour::ContainsSpriteName)
        .Method("Get", &SpriteBehaviour::Get)
        .Method("GetByIndex", &SpriteBehaviour::GetByIndex);
}
