#include "assets/AssetsModule.h"

#include "assets/SpriteAtlasBinding.h"
#include "engine/Serialization.h"

void RegisterAssets() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<AssetBundles::SpriteAtlasBinding>();
}
