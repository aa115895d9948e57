#pragma once
// Answers the engine's late requests for sprite atlases: loads "<AtlasPath>/<name>.spriteatlas"
// through the asset bundle service and hands the atlas to the request's callback. Placed on a scene
// or template object with its two fields authored there:
//   {"type": "SpriteAtlasBinding", "fields": {"AtlasPath": "UI/Atlas", "enableAutoLoad": true}}
#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteAtlas.h"

namespace AssetBundles {

class SpriteAtlasBinding : public engine::MonoBehaviour {
    GLYPH_OBJECT(SpriteAtlasBinding, MonoBehaviour)
public:
    std::string AtlasPath;
    bool enableAutoLoad = false;

    void RequestAtlas(const std::string& atlasName, engine::SpriteAtlasManager::AtlasCallback callback);
    engine::Routine LoadAtlas(std::string atlasName, engine::SpriteAtlasManager::AtlasCallback callback);
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int subscription_ = 0;
};

}  // namespace AssetBundles
