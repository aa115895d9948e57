#pragma once
// A named list of sprites that scripts look up by name or index.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine { class Sprite; }

class SpriteBehaviour : public engine::MonoBehaviour {
    GLYPH_OBJECT(SpriteBehaviour, engine::MonoBehaviour)
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    bool ContainsSpriteName(const std::string& name) const;
    // The first sprite with exactly that name, or none.
    std::shared_ptr<engine::Sprite> Get(const std::string& name) const;
    // The sprite at idx, none at or beyond the count; a negative index throws std::out_of_range.
    std::shared_ptr<engine::Sprite> GetByIndex(int idx) const;

    // Fields: sprites [{"asset"}, ...].
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void OnDestroy() override { sprites.clear(); }
};
