/*
 * Converts screen points to rays, to points on a rectangle's plane and to rectangle-local points,
 * each conversion building on the one before. The containment test runs the whole chain, and a
 * failure at one step comes back as false through the later ones.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& sp) {
    if (cam) return cam->ScreenPointToRay({sp.x, sp.y, 0});
    Vector3 origin{sp.x, sp.y, 0};
    // Starts the ray 100 units before the z = 0 plane: screen point (200, 50) gives origin (200,
    // 50, -100), which meets an overlay rectangle at z = 0 at distance 100.
    origin.z -= 100;
    return Ray(origin, {0, 0, 1});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& sp, const Camera* cam,
                                                              Vector3& world) {
    world = Vector3::zero();
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, sp);
    Plane plane(rect->rotation() * Vector3{0, 0, -1}, rect->position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& sp, const Camera* cam,
                                                              Vector2& local) {
    local = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
    // The hit lies in the rectangle's own plane, so its local z is about zero and can be dropped.
    Vector3 l = rect->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& sp, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, sp, cam, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
