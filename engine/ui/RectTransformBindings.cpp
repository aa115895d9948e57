// Lua bindings of rectangle transforms.
#include "engine/ui/RectTransform.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Copies the corners from the fixed array into a vector, the form in which both corner methods
// hand them to Lua; the flag picks world or local coordinates.
std::vector<Vector3> Corners(const RectTransform& rt, bool world) {
    std::array<Vector3, 4> c;
    if (world) rt.GetWorldCorners(c);
    else rt.GetLocalCorners(c);
    return {c.begin(), c.end()};
}
}  // namespace

// Most properties pair a getter with a setter. rect has a getter alone, because it follows from
// the layout: scripts change it through the anchors, pivot, size, offsets or the two sizing
// methods.
static void BindRectTransformClass() {
    lua::Class<RectTransform>("Engine.RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::set_pivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::set_anchoredPosition3D)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::set_offsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::set_offsetMax)
        .Property("rect", &RectTransform::rect)
        // Corners come back as a sequence of four points (bottom-left, top-left, top-right, bottom-right).
        .Method("GetWorldCorners", [](RectTransform& r) { return Corners(r, true); })
        .Method("GetLocalCorners", [](RectTransform& r) { return Corners(r, false); })
        .Method("SetSizeWithCurrentAnchors", [](RectTransform& r, int axis, float size) {
            // Lua passes the axis as an integer holding the enum's value: 0 for Horizontal, 1 for
            // Vertical.
            r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
        })
        .Method("SetInsetAndSizeFromParentEdge", [](RectTransform& r, int edge, float inset, float size) {
            // Edges travel as integers too: 0 Left, 1 Right, 2 Top, 3 Bottom. Renumbering the enum
            // would silently change what existing scripts ask for.
            r.SetInsetAndSizeFromParentEdge(static_cast<RectTransform::Edge>(edge), inset, size);
        });
}

void BindRectTransformClasses() {
    BindRectTransformClass();
}
