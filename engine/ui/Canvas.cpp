#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {


// ---------------------------------------------------------------- SortingLayer

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

std::vector<Handle<Canvas>>& EnabledCanvases() {
    static std::vector<Handle<Canvas>> list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<Canvas>& h) { return !h; }), list.end());
    return list;
}
}  // namespace

int SortingLayer::NameToID(const std::string& name) {
    auto& l = Layers();
    for (size_t i = 0; i < l.size(); ++i) if (l[i] == name) return static_cast<int>(i);
    return 0;
}
std::string SortingLayer::IDToName(int id) {
    auto& l = Layers();
    return id >= 0 && id < static_cast<int>(l.size()) ? l[id] : std::string();
}
int SortingLayer::GetLayerValueFromID(int id) { return id >= 0 && id < static_cast<int>(Layers().size()) ? id : 0; }
int SortingLayer::Add(const std::string& name) {
    auto& l = Layers();
    for (size_t i = 0; i < l.size(); ++i) if (l[i] == name) return static_cast<int>(i);
    l.push_back(name);
    return static_cast<int>(l.size() - 1);
}

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(Handle<Canvas>(this));
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& l = EnabledCanvases();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Handle<Canvas>& h) { return h.get() == this; }), l.end());
}

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;
    UpdateRootRect();
    AssignDepths();
}

std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (auto& h : EnabledCanvases())
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllCanvases()) {
        if (!c->isRootCanvas()) continue;
        c->UpdateRootRect();
        c->AssignDepths();
    }
}

void Canvas::AssignDepths() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
    detail_ui::AssignGraphicDepths(this);
}

void Canvas::set_renderMode(RenderMode m) { renderMode_ = m; UpdateRootRect(); }
Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::set_worldCamera(Camera* c) { worldCamera_ = Handle<Camera>(c); UpdateRootRect(); }
void Canvas::set_planeDistance(float d) { planeDistance_ = d; UpdateRootRect(); }
void Canvas::set_scaleFactor(float s) {
    if (s <= 0) return;
    scaleFactor_ = s;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) { root = c; break; }
    return const_cast<Canvas*>(root);
}

// A nested canvas takes its sorting from its root unless it overrides it.
int Canvas::sortingOrder() const {
    if (!overrideSorting && !isRootCanvas()) return rootCanvas()->sortingOrder_;
    return sortingOrder_;
}
int Canvas::sortingLayerID() const {
    if (!overrideSorting && !isRootCanvas()) return rootCanvas()->sortingLayerID_;
    return sortingLayerID_;
}
std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID()); }
void Canvas::set_sortingLayerName(const std::string& name) { sortingLayerID_ = SortingLayer::NameToID(name); }

int Canvas::renderOrder() const {
    Canvas* root = rootCanvas();
    std::vector<Canvas*> roots;
    for (Canvas* c : AllCanvases()) if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        int la = SortingLayer::GetLayerValueFromID(a->sortingLayerID_), lb = SortingLayer::GetLayerValueFromID(b->sortingLayerID_);
        if (la != lb) return la < lb;
        return a->sortingOrder_ < b->sortingOrder_;
    });
    for (size_t i = 0; i < roots.size(); ++i) if (roots[i] == root) return static_cast<int>(i);
    return 0;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::UpdateRootRect() {
    RectTransform* rt = rectTransform();
    if (!rt || !isActiveAndEnabled() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float s = scaleFactor_;
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    // The canvas covers the screen: its size in canvas units times its scale is the screen.
    if (!(rt->anchorMin() == Vector2::zero())) rt->set_anchorMin(Vector2::zero());
    if (!(rt->anchorMax() == Vector2::zero())) rt->set_anchorMax(Vector2::zero());
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->set_pivot({0.5f, 0.5f});
    Vector2 size{sw / s, sh / s};
    if (!(rt->sizeDelta() == size)) rt->set_sizeDelta(size);
    if (!cam) {
        rt->set_localRotation(Quaternion::identity());
        rt->set_localScale({s, s, s});
        rt->set_position({sw / 2, sh / 2, 0});
        return;
    }
    // In front of the camera at the plane distance, filling its view.
    float viewHeight = cam->orthographic ? 2 * cam->orthographicSize
                                         : 2 * planeDistance_ * std::tan(cam->fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    float unit = sh > 0 ? viewHeight / sh * s : 1.0f;
    rt->set_rotation(cam->transform()->rotation());
    rt->set_localScale({unit, unit, unit});
    rt->set_position(cam->transform()->position() + cam->forward() * planeDistance_);
}

// Fields: renderMode (0 overlay, 1 camera, 2 world), worldCamera {"ref", "component": "Camera"},
// planeDistance, scaleFactor, sortingOrder, sortingLayerName, overrideSorting, pixelPerfect,
// targetDisplay, referencePixelsPerUnit.
void Canvas::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Enum(f, "renderMode", renderMode_);
    if (auto it = f.find("worldCamera"); it != f.end() && !it->is_null()) worldCamera_ = Handle<Camera>(ctx.ResolveComponentAs<Camera>(*it));
    fields::Get(f, "planeDistance", planeDistance_);
    fields::Get(f, "scaleFactor", scaleFactor_);
    fields::Get(f, "sortingOrder", sortingOrder_);
    std::string layer;
    if (fields::Get(f, "sortingLayerName", layer)) sortingLayerID_ = SortingLayer::NameToID(layer);
    fields::Get(f, "overrideSorting", overrideSorting);
    fields::Get(f, "pixelPerfect", pixelPerfect);
    fields::Get(f, "targetDisplay", targetDisplay);
    fields::Get(f, "referencePixelsPerUnit", referencePixelsPerUnit);
    UpdateRootRect();
}

// ---------------------------------------------------------------- CanvasScaler

void CanvasScaler::set_matchWidthOrHeight(float m) {
    matchWidthOrHeight_ = std::clamp(m, 0.0f, 1.0f);
    Refresh();
}

void CanvasScaler::OnEnable() { Refresh(); }

void CanvasScaler::OnDisable() {
    if (Canvas* c = GetComponent<Canvas>()) {
        c->set_scaleFactor(1);
        c->referencePixelsPerUnit = 100;
    }
}

void CanvasScaler::Update() { Refresh(); }

void CanvasScaler::Refresh() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled() || !canvas->isRootCanvas()) return;
    if (canvas->renderMode() == RenderMode::WorldSpace) {
        canvas->set_scaleFactor(dynamicPixelsPerUnit);
        canvas->referencePixelsPerUnit = referencePixelsPerUnit_;
        return;
    }
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float scale = 1;
    float ppu = referencePixelsPerUnit_;
    switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
        scale = scaleFactor_;
        break;
    case ScaleMode::ScaleWithScreenSize: {
        float rw = referenceResolution_.x > 0 ? referenceResolution_.x : 1;
        float rh = referenceResolution_.y > 0 ? referenceResolution_.y : 1;
        switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float lw = std::log2(sw / rw), lh = std::log2(sh / rh);
            scale = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight_);
            break;
        }
        case ScreenMatchMode::Expand: scale = std::min(sw / rw, sh / rh); break;
        case ScreenMatchMode::Shrink: scale = std::max(sw / rw, sh / rh); break;
        }
        break;
    }
    case ScaleMode::ConstantPhysicalSize: {
        float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
        float target = 1;
        switch (physicalUnit_) {
        case Unit::Centimeters: target = 2.54f; break;
        case Unit::Millimeters: target = 25.4f; break;
        case Unit::Inches: target = 1; break;
        case Unit::Points: target = 72; break;
        case Unit::Picas: target = 6; break;
        }
        scale = dpi / target;
        ppu = referencePixelsPerUnit_ * target / defaultSpriteDPI;
        break;
    }
    }
    canvas->set_scaleFactor(scale);
    canvas->referencePixelsPerUnit = ppu;
}

// Fields: uiScaleMode (0 constant pixel size, 1 scale with screen size, 2 constant physical size),
// scaleFactor, referencePixelsPerUnit, referenceResolution [w, h], screenMatchMode (0 match width or
// height, 1 expand, 2 shrink), matchWidthOrHeight, physicalUnit, fallbackScreenDPI, defaultSpriteDPI,
// dynamicPixelsPerUnit.
void CanvasScaler::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Enum(f, "uiScaleMode", uiScaleMode_);
    fields::Get(f, "scaleFactor", scaleFactor_);
    fields::Get(f, "referencePixelsPerUnit", referencePixelsPerUnit_);
    fields::Vec2(f, "referenceResolution", referenceResolution_);
    fields::Enum(f, "screenMatchMode", screenMatchMode_);
    if (fields::Get(f, "matchWidthOrHeight", matchWidthOrHeight_)) matchWidthOrHeight_ = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    fields::Enum(f, "physicalUnit", physicalUnit_);
    fields::Get(f, "fallbackScreenDPI", fallbackScreenDPI);
    fields::Get(f, "defaultSpriteDPI", defaultSpriteDPI);
    fields::Get(f, "dynamicPixelsPerUnit", dynamicPixelsPerUnit);
    Refresh();
}

}  // namespace engine
