/*
 * Looks up sprites by name in an atlas and keeps one process-wide table of bound atlases. A lookup
 * on an atlas that is not bound raises the request event; a handler answers by passing an atlas to
 * its callback, which writes it into the table, and the lookup then checks the table once more.
 * Handlers, bindings and the bind count share one function-local static, which Reset replaces as a
 * whole.
 */
#include "engine/SpriteAtlas.h"

#include <map>

#include "engine/Log.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites) : sprites_(std::move(sprites)) {
    set_name(std::move(name));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    // Null entries are skipped, and the first of several sprites with the same name wins.
    for (auto& s : sprites_)
        if (s && s->name() == name) return s;
    return nullptr;
}

namespace {

struct AtlasState {
    std::vector<std::pair<int, SpriteAtlasManager::AtlasRequested>> handlers;
    int nextId = 1;
    std::map<std::string, Handle<SpriteAtlas>, std::less<>> bound;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> keep;  // bound atlases stay alive
    int binds = 0;
};

AtlasState& State() {
    static AtlasState s;
    return s;
}

}  // namespace

int SpriteAtlasManager::AddAtlasRequested(AtlasRequested handler) {
    auto& s = State();
    // Ids start at 1 and are not reused after a removal; only Reset starts the numbering again.
    int id = s.nextId++;
    s.handlers.emplace_back(id, std::move(handler));
    return id;
}

void SpriteAtlasManager::RemoveAtlasRequested(int id) {
    auto& h = State().handlers;
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->first == id) { h.erase(it); return; }
}

int SpriteAtlasManager::atlasRequestedCount() { return static_cast<int>(State().handlers.size()); }

void SpriteAtlasManager::RequestAtlas(const std::string& atlasName) {
    // Handlers may subscribe or unsubscribe while the event runs: walk a copy.
    auto handlers = State().handlers;
    for (auto& [id, handler] : handlers) {
        if (!handler) continue;
        // The name is captured by value, so a handler may keep the callback and answer after
        // RequestAtlas has returned. A later answer for the same name replaces the earlier atlas
        // and counts as another bind.
        handler(atlasName, [atlasName](std::shared_ptr<SpriteAtlas> atlas) {
            if (!atlas || atlas->IsDestroyed()) return;
            auto& s = State();
            s.bound[atlasName] = Handle<SpriteAtlas>(atlas);
            s.keep[atlasName] = atlas;
            ++s.binds;
        });
    }
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::GetBoundAtlas(std::string_view atlasName) {
    auto& s = State();
    auto it = s.bound.find(atlasName);
    return it == s.bound.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Sprite> SpriteAtlasManager::GetSprite(const std::string& atlasName, std::string_view spriteName) {
    if (auto atlas = GetBoundAtlas(atlasName)) return atlas->GetSprite(spriteName);
    RequestAtlas(atlasName);
    // Finds the atlas if a handler called back during the request; otherwise the answer is null,
    // and the next lookup raises the event again.
    if (auto atlas = GetBoundAtlas(atlasName)) return atlas->GetSprite(spriteName);
    return nullptr;
}

int SpriteAtlasManager::bindCount() { return State().binds; }

void SpriteAtlasManager::Reset() { State() = AtlasState{}; }

}  // namespace engine
