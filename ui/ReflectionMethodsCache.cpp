/*
 * Fills the four look-ups with lambdas that forward to Physics and Physics2D with the arguments
 * unchanged, so none of them is empty once the constructor has run.
 */
#include "ui/ReflectionMethodsCache.h"

using namespace engine;

ReflectionMethodsCache::ReflectionMethodsCache() {
    raycast3D = [](const Ray& r, RaycastHit& hit, float d, int mask) { return Physics::Raycast(r, hit, d, mask); };
    raycast3DAll = [](const Ray& r, float d, int mask) { return Physics::RaycastAll(r, d, mask); };
    raycast2D = [](const Vector2& o, const Vector2& dir, float d, int mask) { return Physics2D::Raycast(o, dir, d, mask); };
    getRayIntersectionAll = [](const Ray& r, float d, int mask) { return Physics2D::GetRayIntersectionAll(r, d, mask); };
}
