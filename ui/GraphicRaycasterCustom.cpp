/*
 * Adjusts the standard graphic raycaster: it skips a screen without area, shifts each hit's depth
 * by world z, and looks for blocking 3D and 2D colliders through function slots held in a shared
 * cache.
 */
#include "ui/GraphicRaycasterCustom.h"

#include "engine/Application.h"
#include "engine/ui/Graphic.h"
#include "ui/ReflectionMethodsCache.h"

using namespace engine;

void GraphicRaycasterCustom::Raycast(PointerEventData* data, std::vector<RaycastResult>& results) {
    if (!eventCamera() && (Screen::width() <= 0 || Screen::height() <= 0)) return;
    GraphicRaycaster::Raycast(data, results);
}

int GraphicRaycasterCustom::ResultDepth(const Graphic& g) const {
    // The cast cuts towards zero: depth 5 at z 2.7 becomes 5 - 200 = -195, while z 0.5 and z -0.5
    // both leave it at 5.
    return g.depth() - 100 * static_cast<int>(transform()->position().z);
}

bool GraphicRaycasterCustom::BlockingHit3D(const Ray& ray, float maxDistance, int mask, float& distance) const {
    // An empty slot counts as no blocker. The distance is written only on a hit, so it means
    // nothing after false.
    auto& look = ReflectionMethodsCache::instance()->raycast3D;
    RaycastHit hit;
    if (!look || !look(ray, hit, maxDistance, mask)) return false;
    distance = hit.distance;
    return true;
}

bool GraphicRaycasterCustom::BlockingHit2D(const Ray& ray, float maxDistance, int mask, float& fraction) const {
    auto& look = ReflectionMethodsCache::instance()->raycast2D;
    if (!look) return false;
    RaycastHit2D hit = look({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, maxDistance, mask);
    if (!hit) return false;
    fraction = hit.fraction;
    return true;
}
