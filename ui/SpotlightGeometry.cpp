/*
 * Turns world rectangles into canvas coordinates for the spotlight controllers and finds the
 * canvas and mask material they work on. Every point goes through ToCanvas, so centers, corners
 * and distances share one coordinate space. The two finders warn and return null instead of
 * throwing, so callers must check the result.
 */
#include "ui/SpotlightGeometry.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scripting/LuaCallCSharpUtils.h"

namespace spotlight {

using namespace engine;

// World z is ignored: x and y alone are passed on as the screen point.
Vector2 ToCanvas(const Canvas& canvas, const Camera* cam, const Vector3& world) {
    Vector3 p = LuaCallCSharpUtils::ScreenPointToUILocalPoint(canvas.rectTransform(), cam, {world.x, world.y});
    return {p.x, p.y};
}

float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
// This is half the diagonal, so a circle of this radius around the middle of a rectangle reaches
// its corners.
float Measure::radius() const { return Distance(corners[0], corners[2]) / 2; }
float Measure::halfWidth() const { return Distance(corners[0], corners[3]) / 2; }
float Measure::halfHeight() const { return Distance(corners[0], corners[1]) / 2; }

Measure MeasureTarget(const RectTransform& target, const Canvas& canvas, const Camera* cam) {
    std::array<Vector3, 4> w;
    target.GetWorldCorners(w);
    Measure m;
    // The middle is taken in world space and then mapped like the corners. With corner 0 at (100,
    // 50), corner 3 at (300, 50) and corner 1 at (100, 150), it is (200, 100).
    Vector3 mid{w[0].x + (w[3].x - w[0].x) / 2, w[0].y + (w[1].y - w[0].y) / 2, 0};
    m.center = ToCanvas(canvas, cam, mid);
    for (int i = 0; i < 4; ++i) m.corners[i] = ToCanvas(canvas, cam, w[i]);
    return m;
}

std::array<Vector2, 4> CanvasCorners(const Canvas& canvas, const Camera* cam) {
    // Value-initialised, so a canvas without a rect transform yields four zero points.
    std::array<Vector2, 4> out{};
    RectTransform* rt = canvas.rectTransform();
    if (!rt) return out;
    std::array<Vector3, 4> w;
    rt->GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) out[i] = ToCanvas(canvas, cam, w[i]);
    return out;
}

Vector4 Center4(const Vector2& c) { return {c.x, c.y, 0, 0}; }

Canvas* NamedCanvas(const char* objectName, const char* who) {
    GameObject* go = GameObject::Find(objectName);
    Canvas* c = go ? go->GetComponent<Canvas>() : nullptr;
    if (!c) Debug::LogWarning(std::string(who) + ": no canvas on an object named \"" + objectName + "\"");
    return c;
}

std::shared_ptr<Material> ImageMaterial(const Component& c, const char* who) {
    auto* img = c.GetComponent<Image>();
    if (!img || !img->assignedMaterial()) {
        Debug::LogWarning(std::string(who) + ": the mask image or its material is missing");
        return nullptr;
    }
    return img->assignedMaterial();
}

}  // namespace spotlight
