#pragma once
// Blurs a render texture every frame into a new 720 by 1280 temporary that it owns.
#include <memory>

#include "engine/GameObject.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class SimpleBlurTex : public engine::MonoBehaviour {
    GLYPH_OBJECT(SimpleBlurTex, engine::MonoBehaviour)
public:
    std::shared_ptr<engine::Material> _Material;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    // The output, owned by this component (released on the next frame and when it is destroyed).
    std::shared_ptr<engine::RenderTexture> renderTextureDest;
    float _BlurRadius = 0.1f;
    int downSample = 1;
    int iteration = 1;

    // The side of the square working temporaries: 1024 << downSample, with the shift kept to 0..2.
    int WorkingSide() const;

    // Fields: _Material {"asset"}, renderTexture {"asset"}, _BlurRadius, downSample, iteration.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Update() override;
    void OnDestroy() override;
};
