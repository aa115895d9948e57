#pragma once
// A circular spotlight that follows its image's parent every frame and can close from a wide hole
// onto a given diameter.
#include <memory>

#include "engine/GameObject.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class Material;
}

class Guide : public engine::MonoBehaviour {
    GLYPH_OBJECT(Guide, engine::MonoBehaviour)
public:
    engine::Handle<engine::Image> image;      // authored; the image of this object is used instead
    engine::Handle<engine::GameObject> canvas1;  // its canvas maps screen points
    float diameter = 100;
    float current = 0;
    bool playing = false;
    float yVelocity = 0;
    engine::Vector4 center;

    void SetDiameter(float d) { diameter = d; }
    void SetCenter(float centerX, float centerY);
    // Closes the hole from 200 towards the diameter.
    void Play();
    // Writes a hole of 2000 (a running animation keeps writing its own values afterwards).
    void Stop();

    // Fields: image (reference), canvas1 (reference), diameter.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material;
    engine::Handle<engine::Transform> parent;
    engine::Handle<engine::Camera> mycamera;
    engine::Handle<engine::Canvas> canvas;
};
