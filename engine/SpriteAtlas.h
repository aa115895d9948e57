#pragma once
// Sprite atlases and the engine's sprite atlas manager.
//
// A sprite that belongs to an atlas is drawn from that atlas once the atlas is bound. When a sprite
// of an atlas that is not bound yet is needed, the manager raises its atlas-requested event with the
// atlas name and a callback; whoever answers loads the atlas and hands it to the callback, which
// binds it. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Texture.h"

namespace engine {

class SpriteAtlas : public Object {
    GLYPH_OBJECT(SpriteAtlas, Object)
public:
    SpriteAtlas() = default;
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites);

    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprite of that name, or nullptr.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using AtlasRequested = std::function<void(const std::string& atlasName, AtlasCallback callback)>;

    // Subscribes a handler to the atlas-requested event; returns its id.
    static int AddAtlasRequested(AtlasRequested handler);
    static void RemoveAtlasRequested(int id);
    static int atlasRequestedCount();

    // Raises the event for an atlas name; every handler gets a callback that binds the atlas it is
    // handed (a null atlas binds nothing).
    static void RequestAtlas(const std::string& atlasName);
    // The bound atlas of that name, or nullptr.
    static std::shared_ptr<SpriteAtlas> GetBoundAtlas(std::string_view atlasName);
    // The sprite of a bound atlas; when the atlas is not bound yet, requests it and answers nullptr.
    static std::shared_ptr<Sprite> GetSprite(const std::string& atlasName, std::string_view spriteName);
    // Number of times an atlas was bound (tests).
    static int bindCount();
    // Forgets every bound atlas and handler (fresh worlds).
    static void Reset();
};

}  // namespace engine
