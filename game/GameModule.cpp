#include "game/GameModule.h"

#include "engine/Serialization.h"
#include "game/CombineTexture.h"
#include "game/GameConfig.h"

void RegisterGame() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<game::CombineTexture>();
    engine::ComponentRegistry::Register<game::GameConfig>();
}
