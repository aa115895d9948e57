/*
 * Stateless helpers over the engine's UI, physics and scene calls, which turn absent input or a
 * miss into zero results or no action.
 */
#include "scripting/LuaCallCSharpUtils.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

Vector3 LuaCallCSharpUtils::ScreenPointToUILocalPoint(const RectTransform* rect, const Camera* camera, const Vector2& point) {
    if (!rect) return {};
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, point, camera, local);
    return {local.x, local.y, 0};
}

RaycastHit LuaCallCSharpUtils::Raycast(const Vector3& pos, const Vector3& dir) {
    RaycastHit hit;
    // Resets the record on a miss, so callers never see anything the failed call may have written.
    if (!Physics::Raycast(Ray(pos, dir), hit, 1200.0f, Physics::DefaultRaycastLayers)) hit = RaycastHit{};
    return hit;
}

// Depth-first, parent before children, one recursion level per hierarchy level.
static void SetLayerBelow(Transform* t, int layer) {
    t->gameObject()->set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i), layer);
}

void LuaCallCSharpUtils::ChangeTransLayer(GameObject* obj, int layerValue) {
    if (obj) SetLayerBelow(obj->transform(), layerValue);
}
