/*
 * Answers sprite look-ups from a plain list filled by Deserialize.
 */
#include "ui/SpriteBehaviour.h"

#include <stdexcept>

#include "engine/Serialization.h"
#include "engine/Texture.h"

bool SpriteBehaviour::ContainsSpriteName(const std::string& name) const { return Get(name) != nullptr; }

// A linear scan that skips empty entries; of two sprites with one name, the later can be reached
// only by index.
std::shared_ptr<engine::Sprite> SpriteBehaviour::Get(const std::string& name) const {
    for (auto& s : sprites)
        if (s && s->name() == name) return s;
    return nullptr;
}

std::shared_ptr<engine::Sprite> SpriteBehaviour::GetByIndex(int idx) const {
    if (idx < 0) throw std::out_of_range("SpriteBehaviour.GetByIndex: index " + std::to_string(idx) + " is out of range");
    if (static_cast<size_t>(idx) >= sprites.size()) return nullptr;
    return sprites[static_cast<size_t>(idx)];
}

void SpriteBehaviour::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    auto it = f.find("sprites");
    // A missing or malformed field leaves the current list as it is.
    if (it == f.end() || !it->is_array()) return;
    sprites.clear();
    // One slot per JSON entry keeps indices equal to array positions.
    for (auto& s : *it) sprites.push_back(ctx.ResolveAssetAs<engine::Sprite>(s));
}
