#pragma once
// The physics look-ups the UI raycaster may use to find objects that block UI hits, found once by
// name; a look-up that the physics layer does not offer stays empty.
#include <functional>
#include <vector>

#include "core/Singleton.h"
#include "engine/physics/Physics.h"

class ReflectionMethodsCache : public Singleton<ReflectionMethodsCache> {
public:
    using Raycast3DCallback = std::function<bool(const engine::Ray&, engine::RaycastHit&, float, int)>;
    using RaycastAllCallback = std::function<std::vector<engine::RaycastHit>(const engine::Ray&, float, int)>;
    using Raycast2DCallback = std::function<engine::RaycastHit2D(const engine::Vector2&, const engine::Vector2&, float, int)>;
    using GetRayIntersectionAllCallback = std::function<std::vector<engine::RaycastHit2D>(const engine::Ray&, float, int)>;

    Raycast3DCallback raycast3D;
    RaycastAllCallback raycast3DAll;
    Raycast2DCallback raycast2D;
    GetRayIntersectionAllCallback getRayIntersectionAll;

    ReflectionMethodsCache();
    void Dispose() override {}
};
