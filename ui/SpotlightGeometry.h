#pragma once
// Measuring a spotlight target in the local coordinates of a canvas (shared by the spotlight
// controllers): world x and y are taken as a screen point and mapped into the canvas rectangle.
#include <array>
#include <memory>

#include "engine/Math.h"

namespace engine {
class Camera;
class Component;
class Canvas;
class Material;
class RectTransform;
}

namespace spotlight {

// The world point's x and y mapped into the canvas rectangle (through cam when given).
engine::Vector2 ToCanvas(const engine::Canvas& canvas, const engine::Camera* cam, const engine::Vector3& world);

struct Measure {
    engine::Vector2 center;
    std::array<engine::Vector2, 4> corners;  // mapped corners: bottom-left, top-left, top-right, bottom-right
    float radius() const;                    // half the distance between corners 0 and 2
    float halfWidth() const;                 // half the distance between corners 0 and 3
    float halfHeight() const;                // half the distance between corners 0 and 1
};
Measure MeasureTarget(const engine::RectTransform& target, const engine::Canvas& canvas, const engine::Camera* cam);
// The canvas's own four world corners, mapped into its rectangle.
std::array<engine::Vector2, 4> CanvasCorners(const engine::Canvas& canvas, const engine::Camera* cam);

engine::Vector4 Center4(const engine::Vector2& c);
float Distance(const engine::Vector2& a, const engine::Vector2& b);

// The canvas of the object of that name; null (after one warning naming who asked) when absent.
engine::Canvas* NamedCanvas(const char* objectName, const char* who);
// The material assigned to the image of the component's object; null (after one warning) when
// there is no image or it has no material of its own.
std::shared_ptr<engine::Material> ImageMaterial(const engine::Component& c, const char* who);

}  // namespace spotlight
