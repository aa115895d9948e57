#pragma once
// A physics pick: the transform of the first collider under a screen point.
#include "engine/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class PhysicsRaycastX {
public:
    // The ray from the camera through the screen point, without length limit, against the layers
    // of layerMask; the transform of the first hit, or none (also without a camera).
    static engine::Transform* Raycast(engine::Camera* camera, const engine::Vector3& screenPos, int layerMask);
};
