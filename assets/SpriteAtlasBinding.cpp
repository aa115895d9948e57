/*
 * Turns the engine's atlas requests into asset loads: Awake subscribes, each request starts a
 * coroutine, and that coroutine loads the atlas through the bundle service and passes it to the
 * callback. OnDestroy ends the subscription. When loading is switched off or fails, the callback
 * is not called.
 */
#include "assets/SpriteAtlasBinding.h"

#include <nlohmann/json.hpp>

#include "assets/AssetBundleManager.h"
#include "engine/Log.h"
#include "engine/Serialization.h"

namespace AssetBundles {


void SpriteAtlasBinding::Awake() {
    // The handler holds a handle instead of this and tests it on each request, so a request that
    // finds the component gone is ignored.
    engine::Handle<SpriteAtlasBinding> self(this);
    subscription_ = engine::SpriteAtlasManager::AddAtlasRequested(
        [self](const std::string& atlasName, engine::SpriteAtlasManager::AtlasCallback callback) {
            if (SpriteAtlasBinding* b = self.get()) b->RequestAtlas(atlasName, std::move(callback));
        });
}

void SpriteAtlasBinding::OnDestroy() {
    engine::SpriteAtlasManager::RemoveAtlasRequested(subscription_);
    subscription_ = 0;
}

void SpriteAtlasBinding::Deserialize(const nlohmann::json& fields, engine::SerializationContext&) {
    if (auto it = fields.find("AtlasPath"); it != fields.end() && it->is_string()) AtlasPath = it->get<std::string>();
    if (auto it = fields.find("enableAutoLoad"); it != fields.end() && it->is_boolean()) enableAutoLoad = it->get<bool>();
}

void SpriteAtlasBinding::RequestAtlas(const std::string& atlasName, engine::SpriteAtlasManager::AtlasCallback callback) {
    StartCoroutine(LoadAtlas(atlasName, std::move(callback)));
}

// Name and callback are taken by value because the coroutine outlives the call that starts it.
engine::Routine SpriteAtlasBinding::LoadAtlas(std::string atlasName, engine::SpriteAtlasManager::AtlasCallback callback) {
    if (!enableAutoLoad) co_return;
    std::string path = AtlasPath + "/" + atlasName + ".spriteatlas";
    engine::Debug::LogWarning("Atlas: " + path + " Not Found, Try Auto Load");
    std::shared_ptr<engine::SpriteAtlas> atlas;
    if (BaseAssetAsyncLoader* loader = AssetBundleManager::Instance()->LoadAssetAsync(path, "SpriteAtlas")) {
        auto wait = loader->Wait();
        co_await std::move(wait);
        // An asset of another type becomes null and ends in the warning below.
        atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>(loader->asset());
        loader->Dispose();
    }
    if (atlas) {
        if (callback) callback(atlas);
    } else {
        engine::Debug::LogWarning("Atlas: " + path + " Load Failed");
    }
}

}  // namespace AssetBundles
