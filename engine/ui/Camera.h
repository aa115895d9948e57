#pragma once
// Cameras: projection, the viewport on the screen, and conversions between world, viewport and
// screen points. A camera looks along its transform's forward (+z) axis; screen y grows upward.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Ray.h"

namespace engine {

class RenderTexture;

class Camera : public Behaviour {
    GLYPH_OBJECT(Camera, Behaviour)
public:
    // The first enabled camera tagged "MainCamera", else nullptr.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;
    int targetDisplay = 0;
    Rect rect{0, 0, 1, 1};  // normalised viewport on the screen

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Vector3 forward() const;

    // x, y in viewport fractions, z the distance along the forward axis.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // x, y in pixels, z the distance along the forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

    // The camera's image on the screen after its image effects: none until a frame has run them.
    const std::shared_ptr<RenderTexture>& screenImage() const { return screenImage_; }
    // The frame loop's step after rendering: every enabled camera whose object has enabled image
    // effects hands its rendered image through them, in component order, into its screen image.
    // The headless engine draws nothing, so the rendered image is a cleared one of the camera's
    // pixel size; cameras without effects cost nothing.
    static void RunImageEffects();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The first enabled camera delivers the colliders' mouse events of the frame.
    void Update() override;

private:
    bool mouseDriver_ = false;
    uint64_t mouseCursor_ = 0;
    Handle<GameObject> mouseOver_, mousePressed_;
    std::shared_ptr<RenderTexture> screenImage_;
    void RunMouseEvents();
};

}  // namespace engine
