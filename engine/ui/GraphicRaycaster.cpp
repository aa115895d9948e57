/*
 * Finds the graphics of one canvas under a pointer and appends a result for each. Raycast first
 * rejects positions outside the view, then asks physics how far away the nearest blocker is when
 * blocking is on, and finally walks the candidates from GraphicsUnder, topmost first. Candidates
 * rely on depths assigned earlier by the canvas update. The camera from eventCamera decides the
 * path: with none, positions are taken as screen pixels and distances stay 0.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {


Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    if (!c || c->renderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (c->renderMode() == RenderMode::ScreenSpaceCamera && !c->worldCamera()) return nullptr;
    return c->worldCamera() ? c->worldCamera() : Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // The render order comes from the root canvas, whereas sortOrderPriority uses this canvas's
    // own sorting order.
    if (c && c->renderMode() == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

int GraphicRaycaster::ResultDepth(const Graphic& g) const { return g.depth(); }

bool GraphicRaycaster::BlockingHit3D(const Ray& ray, float maxDistance, int mask, float& distance) const {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, mask)) return false;
    distance = hit.distance;
    return true;
}

// Reports a fraction of maxDistance, not a distance; Raycast multiplies it out. The output is
// written only when something is hit.
bool GraphicRaycaster::BlockingHit2D(const Ray& ray, float maxDistance, int mask, float& fraction) const {
    RaycastHit2D hit = Physics2D::GetRayIntersection(ray, maxDistance, mask);
    if (!hit) return false;
    fraction = hit.fraction;
    return true;
}

void GraphicRaycaster::GraphicsUnder(const Canvas* canvas, Camera* cam, const Vector2& sp, std::vector<Graphic*>& out) {
    out.clear();
    for (Graphic* g : GraphicRegistry::GetGraphicsForCanvas(canvas)) {
        // The cheap tests run first; the filter walk up the parents in Graphic::Raycast comes
        // last. Depth -1 means not drawn.
        if (g->depth() == -1 || !g->raycastTarget || g->cull) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, sp, cam)) continue;
        if (!g->Raycast(sp, cam)) continue;
        out.push_back(g);
    }
    std::stable_sort(out.begin(), out.end(), [](Graphic* a, Graphic* b) { return a->depth() > b->depth(); });
}

void GraphicRaycaster::Raycast(PointerEventData* data, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !data) return;
    Camera* cam = eventCamera();
    Vector2 pos = data->position;

    // Only the pointer's part of the screen (or of the camera's viewport) can hit.
    Vector2 viewport;
    if (!cam) {
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // A screen of zero size gives 0 instead of a division by zero. On a screen 1920 wide, x =
        // 960 becomes 0.5.
        viewport = {w > 0 ? pos.x / w : 0, h > 0 ? pos.y / h : 0};
    } else {
        Vector3 v = cam->ScreenToViewportPoint({pos.x, pos.y, 0});
        viewport = {v.x, v.y};
    }
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;

    Ray ray;
    if (cam) ray = cam->ScreenPointToRay({pos.x, pos.y, 0});
    // The largest float stands for no blocker, so the comparison below lets ordinary distances
    // through.
    float hitDistance = std::numeric_limits<float>::max();
    if (c->renderMode() != RenderMode::ScreenSpaceOverlay && blockingObjects != BlockingObjects::None) {
        // Length of the ray between the clip planes. With planes at 0.5 and 100.5 it is 100, and a
        // 2D fraction of 0.25 then means a distance of 25.
        float dist = cam ? cam->farClipPlane - cam->nearClipPlane : 100.0f;
        float d = 0;
        if (blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All)
            if (BlockingHit3D(ray, dist, blockingMask, d)) hitDistance = d;
        if (blockingObjects == BlockingObjects::TwoD || blockingObjects == BlockingObjects::All)
            if (BlockingHit2D(ray, dist, blockingMask, d)) hitDistance = dist * d;
    }

    std::vector<Graphic*> hits;
    GraphicsUnder(c, cam, pos, hits);
    for (Graphic* g : hits) {
        GameObject* go = g->gameObject();
        Vector3 fwd = g->transform()->rotation() * Vector3{0, 0, 1};
        if (ignoreReversedGraphics) {
            Vector3 view = cam ? cam->forward() : Vector3{0, 0, 1};
            // Zero or less means edge-on or turned away. A graphic turned half round its y axis
            // has forward (0, 0, -1), which gives -1 against a view of (0, 0, 1).
            if (Vector3::Dot(view, fwd) <= 0) continue;
        }
        float distance = 0;
        if (cam && c->renderMode() != RenderMode::ScreenSpaceOverlay) {
            // Intersects the ray with the graphic's plane. A zero denominator means they are
            // parallel, and a negative distance means the plane is behind the origin. From the
            // origin along (0, 0, 1), an unrotated graphic at z = 5 gives 5 / 1 = 5.
            float denom = Vector3::Dot(fwd, ray.direction);
            if (denom == 0) continue;
            distance = Vector3::Dot(fwd, g->transform()->position() - ray.origin) / denom;
            if (distance < 0) continue;
        }
        // A graphic at exactly the blocker's distance counts as blocked.
        if (distance >= hitDistance) continue;
        RaycastResult r;
        r.gameObject = Handle<GameObject>(go);
        r.module = Handle<BaseRaycaster>(this);
        r.distance = distance;
        r.screenPosition = pos;
        // Results are appended to the caller's list, so the index carries on from entries already
        // in it.
        r.index = static_cast<float>(results.size());
        r.depth = ResultDepth(*g);
        r.sortingLayer = c->sortingLayerID();
        r.sortingOrder = c->sortingOrder();
        r.worldPosition = cam ? ray.GetPoint(distance) : Vector3{pos.x, pos.y, 0};
        r.worldNormal = fwd * -1.0f;
        results.push_back(r);
    }
}

// Fields: ignoreReversedGraphics, blockingObjects (0 none, 1 2D, 2 3D, 3 all), blockingMask.
void GraphicRaycaster::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "ignoreReversedGraphics", ignoreReversedGraphics);
    fields::Enum(f, "blockingObjects", blockingObjects);
    fields::Get(f, "blockingMask", blockingMask);
}

}  // namespace engine
