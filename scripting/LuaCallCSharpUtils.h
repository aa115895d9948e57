#pragma once
// UI and physics conveniences for the scripts (and the tutorial spotlight).
#include "engine/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}

class LuaCallCSharpUtils {
public:
    // The screen point in the local plane of the rectangle as seen by the camera (null: overlay),
    // as (x, y, 0); (0, 0, 0) when the point's ray misses the plane or the rectangle is absent.
    static engine::Vector3 ScreenPointToUILocalPoint(const engine::RectTransform* rect, const engine::Camera* camera,
                                                     const engine::Vector2& point);
    // A physics ray from pos along dir, at most 1200 units, against the default layers; an empty
    // record when nothing is hit.
    static engine::RaycastHit Raycast(const engine::Vector3& pos, const engine::Vector3& dir);
    // The layer of obj and of every object below it, inactive ones included.
    static void ChangeTransLayer(engine::GameObject* obj, int layerValue);
};
