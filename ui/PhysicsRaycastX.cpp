/*
 * Turns a screen point into a camera ray and returns what it hits; the hit record is read only
 * after a successful cast.
 */
#include "ui/PhysicsRaycastX.h"

#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"

engine::Transform* PhysicsRaycastX::Raycast(engine::Camera* camera, const engine::Vector3& screenPos, int layerMask) {
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPos), hit, engine::Physics::Infinity, layerMask)) return nullptr;
    return hit.transform();
}
