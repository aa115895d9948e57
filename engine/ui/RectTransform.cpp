/*
 * Computes a rectangle from the parent's rectangle, the anchors, the pivot and a size delta, and
 * keeps the anchored position and the local position in step. Either position can be the source:
 * an outside move marks the anchored one stale and it is derived again on demand, while a
 * rectangle edit writes the local one from it. Edits go through ChangeRect, and size changes
 * collect in a queue shared by all rectangles, delivered when the outermost change ends.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

namespace engine {


namespace {
int g_changeDepth = 0;
// Holds handles, so a rectangle destroyed before delivery is found to be null and skipped.
std::vector<Handle<RectTransform>> g_resized;
}  // namespace

void RectTransform::BeginChange() { ++g_changeDepth; }

void RectTransform::EndChange() {
    // Nested changes only lower the depth, so listeners run once the whole batch is done.
    if (--g_changeDepth > 0) return;
    // The queue is emptied before any callback runs, since a callback may resize rectangles and
    // queue new entries while this list is being walked.
    auto resized = std::move(g_resized);
    g_resized.clear();
    for (auto& h : resized) {
        RectTransform* rt = h.get();
        if (!rt || !rt->gameObject() || !rt->gameObject()->activeInHierarchy()) continue;
        // Receivers are gathered as handles first, because a callback may add or remove
        // components. Each is checked again just before its call, so one destroyed or disabled by
        // an earlier callback is skipped.
        std::vector<Handle<Component>> receivers;
        for (Component* c : rt->gameObject()->components())
            if (dynamic_cast<IRectTransformDimensionsChange*>(c)) receivers.emplace_back(c);
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            try {
                dynamic_cast<IRectTransformDimensionsChange*>(c)->OnRectTransformDimensionsChange();
            } catch (const std::exception& e) {
                Debug::LogException(std::string(c->TypeName()) + ".OnRectTransformDimensionsChange: " + e.what());
            }
        }
    }
}

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->rect();
    return {};
}

// The point in the parent's space from which the anchored position is measured: the pivot's
// fraction of the way between the anchors. Anchors 0 and 1 with pivot 0.5 give the middle of the
// parent.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    float fx = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float fy = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * fx, pr.y + pr.height * fy};
}

// Parent width 200, anchors 0.25 and 0.75 and a size delta of 20 give 200 * 0.5 + 20 = 120; with
// pivot 0.5, x is -60, as the origin lies at the pivot. Nothing is cached, so each call walks up
// the RectTransform ancestors.
Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// Derives the anchored position from the local one if it is stale. It has to run before the
// anchors, pivot or parent rectangle change, or the offset would be taken from the new reference
// point.
void RectTransform::Sync() const {
    if (anchoredValid_) return;
    Vector2 ref = AnchorReference(ParentRect());
    anchoredPosition_ = {localPosition().x - ref.x, localPosition().y - ref.y};
    anchoredValid_ = true;
}

// Records positions and first known sizes for this rectangle and those nested directly beneath it;
// a child that isn't a RectTransform ends the descent on its branch.
void RectTransform::SyncSubtree() const {
    Sync();
    if (!sizeKnown_) {
        Rect r = rect();
        lastSize_ = {r.width, r.height};
        sizeKnown_ = true;
    }
    for (Transform* c : children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->SyncSubtree();
}

void RectTransform::Apply() {
    Sync();
    Vector2 ref = AnchorReference(ParentRect());
    // The flag tells OnTransformChanged that this move comes from the anchored position, which
    // therefore stays valid.
    applying_ = true;
    set_localPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z});
    applying_ = false;
    Rect r = rect();
    Vector2 size{r.width, r.height};
    // The first size seen is only a baseline and notifies nobody. Several resizes in one batch
    // leave a single queue entry.
    if (sizeKnown_ && !(size == lastSize_)) {
        bool queued = false;
        for (auto& h : g_resized) if (h.get() == this) queued = true;
        if (!queued) g_resized.emplace_back(this);
    }
    lastSize_ = size;
    sizeKnown_ = true;
}

void RectTransform::ApplySubtree() {
    Apply();
    for (Transform* c : children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->ApplySubtree();
}

void RectTransform::OnTransformChanged() {
    if (!applying_) anchoredValid_ = false;
}

void RectTransform::CopyFrom(const Transform& old) {
    Transform::CopyFrom(old);
    anchoredValid_ = false;
}

void RectTransform::set_anchorMin(const Vector2& v) { ChangeRect([&] { anchorMin_ = v; }); }
void RectTransform::set_anchorMax(const Vector2& v) { ChangeRect([&] { anchorMax_ = v; }); }
void RectTransform::set_pivot(const Vector2& v) { ChangeRect([&] { pivot_ = v; }); }
void RectTransform::set_sizeDelta(const Vector2& v) { ChangeRect([&] { sizeDelta_ = v; }); }

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    ChangeRect([&] { anchoredPosition_ = v; });
}
Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    set_anchoredPosition({v.x, v.y});
    // Read back after the anchored update, so that only z changes here; z plays no part in the
    // rectangle.
    Vector3 lp = localPosition();
    applying_ = true;
    set_localPosition({lp.x, lp.y, v.z});
    applying_ = false;
}

Vector2 RectTransform::offsetMin() const {
    Vector2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}
// Moves the minimum corner while the maximum stays put. With size delta 100, pivot 0.5 and
// anchored 0, raising the minimum from -50 to -40 gives size 90 and anchored 5, and the maximum is
// still 5 + 45 = 50.
void RectTransform::set_offsetMin(const Vector2& v) {
    Vector2 cur = offsetMin();
    Vector2 d = v - cur;
    ChangeRect([&] {
        sizeDelta_ = sizeDelta_ - d;
        anchoredPosition_ = anchoredPosition_ + Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    });
}
Vector2 RectTransform::offsetMax() const {
    Vector2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}
// The mirror case: the minimum corner stays, and the pivot takes its fraction of the shift.
void RectTransform::set_offsetMax(const Vector2& v) {
    Vector2 cur = offsetMax();
    Vector2 d = v - cur;
    ChangeRect([&] {
        sizeDelta_ = sizeDelta_ + d;
        anchoredPosition_ = anchoredPosition_ + Vector2{d.x * pivot_.x, d.y * pivot_.y};
    });
}

// Corners run from bottom left to top left, top right and bottom right.
void RectTransform::GetLocalCorners(std::array<Vector3, 4>& out) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& out) const {
    GetLocalCorners(out);
    for (auto& c : out) c = TransformPoint(c);
}

// Solves the size formula of rect() for the delta and leaves the anchors alone. Stretched across a
// parent of 200, a size of 150 needs a delta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    ChangeRect([&] {
        if (axis == Axis::Horizontal) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
        else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool fromMax = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromMax ? 1.0f : 0.0f;
    ChangeRect([&] {
        if (horizontal) {
            // Both anchors collapse onto the edge, so the parent's size drops out and the delta is
            // the size itself; the other axis is untouched.
            anchorMin_.x = anchorMax_.x = anchor;
            sizeDelta_.x = size;
            anchoredPosition_.x = fromMax ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
        } else {
            anchorMin_.y = anchorMax_.y = anchor;
            sizeDelta_.y = size;
            // Y grows upwards, so an inset from the top is negative: inset 10, size 40 and pivot
            // 0.5 give -10 - 20 = -30.
            anchoredPosition_.y = fromMax ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
        }
    });
}

// Fields: the transform's own, and anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition.
void RectTransform::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Transform::Deserialize(f, ctx);
    ChangeRect([&] {
        fields::Vec2(f, "anchorMin", anchorMin_);
        fields::Vec2(f, "anchorMax", anchorMax_);
        fields::Vec2(f, "pivot", pivot_);
        fields::Vec2(f, "sizeDelta", sizeDelta_);
        // An authored local position without an anchored one stays where it is.
        if (!fields::Vec2(f, "anchoredPosition", anchoredPosition_) && f.contains("position")) anchoredValid_ = false;
    });
}

}  // namespace engine
