#pragma once
// Each time it is enabled, sets the "_Mask" texture of its mesh renderer's material to one of its
// textures chosen at random (any of them; nothing without textures).
#include <memory>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class GroundRandom : public engine::MonoBehaviour {
    GLYPH_OBJECT(GroundRandom, engine::MonoBehaviour)
public:
    std::vector<std::shared_ptr<engine::Texture>> textures;

    // Fields: textures [{"asset"}, ...].
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::shared_ptr<engine::Material> material_;
};
