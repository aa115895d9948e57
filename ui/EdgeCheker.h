#pragma once
// A camera image effect: the image copied through pass 0 of the edge material.
#include <memory>

#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace engine { class Material; }

class EdgeCheker : public engine::MonoBehaviour, public engine::IImageEffect {
    GLYPH_OBJECT(EdgeCheker, engine::MonoBehaviour)
public:
    std::shared_ptr<engine::Material> _Material;

    // Without a material nothing is done.
    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;

    // Fields: _Material {"asset"}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
