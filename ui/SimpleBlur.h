#pragma once
// A camera image effect: the camera's image blurred at a reduced size through pass 0 of the
// material, then copied to the destination through pass 1.
#include <memory>

#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace engine { class Material; }

class SimpleBlur : public engine::MonoBehaviour, public engine::IImageEffect {
    GLYPH_OBJECT(SimpleBlur, engine::MonoBehaviour)
public:
    std::shared_ptr<engine::Material> _Material;
    float _BlurRadius = 0.1f;
    int downSample = 1;
    int iteration = 1;

    // Without a material nothing is done.
    void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                       const std::shared_ptr<engine::RenderTexture>& destination) override;

    // The blit chain both blur effects use, with temporaries a and b of the reduced size and c:
    // source -> a, iteration x (a -> b, b -> a), a -> c through pass 0, c -> destination through
    // pass 1. Sets "_BlurRadius" first; releases a, b and c.
    static void RunChain(engine::Material& material, float blurRadius, int iteration, const engine::Texture* source,
                         engine::RenderTexture* destination, int aWidth, int aHeight, int cWidth, int cHeight,
                         engine::RenderTextureFormat format);

    // Fields: _Material {"asset"}, _BlurRadius, downSample, iteration.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
