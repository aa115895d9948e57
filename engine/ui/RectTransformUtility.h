#pragma once
// Conversions between screen points and rectangle transforms. A null camera means a screen-space
// overlay canvas, whose world coordinates are screen pixels.
#include "engine/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
    // The point where the screen point's ray meets the rectangle's plane; false when it misses.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint, const Camera* cam = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
};

}  // namespace engine
