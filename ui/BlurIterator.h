#pragma once
// Replaces an image's sprite with a blurred, downsampled copy, once per call of Blur.
#include <memory>

#include "engine/GameObject.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

class BlurIterator : public engine::MonoBehaviour {
    GLYPH_OBJECT(BlurIterator, engine::MonoBehaviour)
public:
    engine::Handle<engine::Image> m_RawImage;
    std::shared_ptr<engine::Material> m_Material;
    int iterations = 3;
    int downSample = 2;

    // Blurs the image's sprite: its rectangle is cut out of its texture, scaled down by downSample
    // (at least 1 pixel a side) and blurred iterations times through pass 0 of m_Material. Without
    // an image, a sprite with pixels or a material, one warning and nothing changes.
    void Blur();

    // Fields: m_RawImage {"ref", "component": "Image"}, m_Material {"asset"}, iterations, downSample.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
