#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Graphics.h"
#include "engine/Serialization.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"
#include "engine/Texture.h"
#include "engine/ui/JsonFields.h"

namespace engine {


namespace {
std::vector<Handle<Camera>>& Enabled() {
    static std::vector<Handle<Camera>> list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<Camera>& h) { return !h; }), list.end());
    return list;
}
constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
}  // namespace

Camera* Camera::main() {
    for (auto& h : Enabled())
        if (Camera* c = h.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& h : Enabled())
        if (Camera* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

static bool HasImageEffects(GameObject* go) {
    for (Component* c : go->components()) {
        if (!dynamic_cast<IImageEffect*>(c)) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        return true;
    }
    return false;
}

void Camera::RunImageEffects() {
    for (Camera* cam : allCameras()) {
        GameObject* go = cam->gameObject();
        if (!go || !HasImageEffects(go)) continue;
        const int w = std::max(0, cam->pixelWidth()), h = std::max(0, cam->pixelHeight());
        auto& out = cam->screenImage_;
        if (!out || out->width() != w || out->height() != h) out = std::make_shared<RenderTexture>(w, h);
        std::shared_ptr<RenderTexture> rendered = RenderTexture::GetTemporary(w, h, 24);
        rendered->DiscardContents();
        std::shared_ptr<RenderTexture> target = out;  // the camera may go while its effects run
        Graphics::RenderImageEffects(go, rendered, target);
        RenderTexture::ReleaseTemporary(rendered);
    }
}

void Camera::OnEnable() { Enabled().push_back(Handle<Camera>(this)); }
void Camera::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Handle<Camera>& h) { return h.get() == this; }), l.end());
}

void Camera::Update() {
    auto cams = allCameras();
    bool driver = !cams.empty() && cams.front() == this;
    if (driver && !mouseDriver_) mouseCursor_ = Input::latest();
    mouseDriver_ = driver;
    if (driver) RunMouseEvents();
}

void Camera::RunMouseEvents() {
    using K = MouseEvents::Kind;
    Handle<Camera> self(this);
    for (auto& e : Input::Read(mouseCursor_)) {
        if (e.button != 0 && (e.kind == PointerInput::Kind::Down || e.kind == PointerInput::Kind::Up)) continue;
        if (e.kind == PointerInput::Kind::Down) {
            GameObject* hit = MouseEvents::Pick(e.position);
            mousePressed_ = Handle<GameObject>(hit);
            if (hit) MouseEvents::Send(hit, K::Down);
        } else if (e.kind == PointerInput::Kind::Up) {
            Handle<GameObject> pressed = mousePressed_;
            mousePressed_ = nullptr;
            if (!pressed) continue;
            MouseEvents::Send(pressed.get(), K::Up);
            if (pressed && MouseEvents::Pick(e.position) == pressed.get()) MouseEvents::Send(pressed.get(), K::UpAsButton);
        }
        if (!self) return;
    }
    // Once per frame: hover changes, the hover itself, and the drag of a held press.
    Vector3 mp = Input::mousePosition();
    Handle<GameObject> now(MouseEvents::Pick({mp.x, mp.y}));
    if (!(now == mouseOver_)) {
        Handle<GameObject> old = mouseOver_;
        mouseOver_ = now;
        if (old) MouseEvents::Send(old.get(), K::Exit);
        if (now) MouseEvents::Send(now.get(), K::Enter);
    }
    if (GameObject* over = mouseOver_.get()) MouseEvents::Send(over, K::Over);
    if (GameObject* held = mousePressed_.get(); held && Input::GetMouseButton(0)) MouseEvents::Send(held, K::Drag);
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}
Vector3 Camera::forward() const { return transform()->rotation() * Vector3{0, 0, 1}; }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
        return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
    }
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    halfH = local.z * t;
    halfW = halfH * aspect();
    return {0.5f + local.x / (2 * halfW), 0.5f + local.y / (2 * halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * aspect();
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0, r.height != 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, forward());
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// Fields: orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
// cullingMask, targetDisplay, rect [x, y, w, h].
void Camera::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "orthographic", orthographic);
    fields::Get(f, "orthographicSize", orthographicSize);
    fields::Get(f, "fieldOfView", fieldOfView);
    fields::Get(f, "nearClipPlane", nearClipPlane);
    fields::Get(f, "farClipPlane", farClipPlane);
    fields::Get(f, "depth", depth);
    fields::Get(f, "cullingMask", cullingMask);
    fields::Get(f, "targetDisplay", targetDisplay);
    fields::RectF(f, "rect", rect);
}

}  // namespace engine
