/*
 * Writes the hole of a tutorial mask into its image's material. The two hole setters choose the
 * shape by keyword and set its centre and size; the target versions first turn a node into a
 * centre through TargetCenter, which walks the node's whole subtree. All of them depend on the
 * material taken in Awake and change nothing while it is null.
 */
#include "ui/GuideMask.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void GuideMask::Awake() {
    if (!GameObject::FindWithTag("GuiCamera") || !GameObject::FindWithTag("GuiRoot")) return;
    if (auto* img = GetComponent<Image>()) m_material = img->assignedMaterial();
}

void GuideMask::SetCircleHole(const Vector2& center, float radius) {
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!(radius > 0) || !m_material) return;
    // The keywords choose the shape, so the other one is switched off to leave just one on.
    m_material->DisableKeyword("_ROUNDMODE_ELLIPSE");
    m_material->EnableKeyword("_ROUNDMODE_ROUND");
    m_material->SetVector("_Center", {center.x, center.y, 0, 0});
    m_material->SetFloat("_Radius", radius);
}

void GuideMask::SetRectHole(const Vector2& center, float width, float height) {
    if (!(width > 0) || !(height > 0) || !m_material) return;
    m_material->DisableKeyword("_ROUNDMODE_ROUND");
    m_material->EnableKeyword("_ROUNDMODE_ELLIPSE");
    m_material->SetVector("_Center", {center.x, center.y, 0, 0});
    m_material->SetFloat("_Width", width);
    m_material->SetFloat("_Height", height);
}

// Widens the box lo..hi by the four corners of t's rectangle, brought into self's local space,
// then does the same for every descendant; any tells whether a rectangle was found.
static void Extend(const Transform& self, const Transform& t, Vector2& lo, Vector2& hi, bool& any) {
    if (auto* rt = dynamic_cast<const RectTransform*>(&t)) {
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        for (auto& c : w) {
            Vector3 l = self.InverseTransformPoint(c);
            lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
            hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
        }
        any = true;
    }
    for (int i = 0; i < t.childCount(); ++i) Extend(self, *t.GetChild(i), lo, hi, any);
}

Vector2 GuideMask::TargetCenter(Transform& node) const {
    const float inf = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first corner sets both ends.
    Vector2 lo{inf, inf}, hi{-inf, -inf};
    bool any = false;
    Extend(*transform(), node, lo, hi, any);
    // With no rectangle the box is still infinite and its middle would be NaN, so the node's own
    // position is used.
    if (!any) {
        Vector3 l = transform()->InverseTransformPoint(node.position());
        return {l.x, l.y};
    }
    // A node spanning (-50, 0) to (50, 40) with a child reaching x = 150 gives the centre (50,
    // 20).
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

void GuideMask::SetCircleTarget(Transform* node, float raduis) {
    if (!node) return;
    SetCircleHole(TargetCenter(*node), raduis);
}

void GuideMask::SetRectTarget(RectTransform* node, float w, float h) {
    if (!(w > 0) || !(h > 0) || !node) return;
    SetRectHole(TargetCenter(*node), w, h);
}

void GuideMask::SetCenterFollowTarget(Transform* node) {
    if (!node || !m_material) return;
    // Moves the centre once and leaves shape and size alone; a caller repeats the call to track a
    // moving node.
    Vector2 c = TargetCenter(*node);
    m_material->SetVector("_Center", {c.x, c.y, 0, 0});
}
