#pragma once
// Rays and planes of the engine's geometry queries.
#include <cmath>

#include "engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vector2 origin;
    Vector2 direction{1, 0};
    Ray2D() = default;
    Ray2D(const Vector2& o, const Vector2& d) : origin(o) {
        float m = d.magnitude();
        direction = m > 1e-6f ? d / m : Vector2{};
    }
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane of points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vector3 normal{0, 0, 1};
    float distance = 0;
    Plane() = default;
    Plane(const Vector3& n, const Vector3& point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal, p) + distance; }
    // Distance along the ray to the plane; false when the ray is parallel or the plane lies behind
    // its origin (enter is still set for a plane behind).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::abs(vdot) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0;
    }
};

}  // namespace engine
