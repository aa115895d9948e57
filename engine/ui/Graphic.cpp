#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Serialization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct GraphicAccess {
    static void SetDepth(Graphic* g, int d) { g->depth_ = d; }
};

namespace {
std::vector<Handle<Graphic>>& Enabled() {
    static std::vector<Handle<Graphic>> list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<Graphic>& h) { return !h; }), list.end());
    return list;
}
}  // namespace

void Graphic::Awake() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    Enabled().push_back(Handle<Graphic>(this));
    SetAllDirty();
}

void Graphic::OnDisable() {
    auto& l = Enabled();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Handle<Graphic>& h) { return h.get() == this; }), l.end());
    depth_ = -1;
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Graphic::Raycast(const Vector2& sp, Camera* cam) const {
    if (!isActiveAndEnabled()) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool atCanvas = false;
        for (Component* c : t->gameObject()->components()) {
            if (dynamic_cast<Canvas*>(c)) atCanvas = true;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(sp, cam)) return false;
        }
        if (atCanvas) break;
    }
    return true;
}

// Fields: color [r, g, b, a], raycastTarget, cull.
void Graphic::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Col(f, "color", color_);
    fields::Get(f, "raycastTarget", raycastTarget);
    fields::Get(f, "cull", cull);
}

std::vector<Graphic*> GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    std::vector<Graphic*> out;
    for (auto& h : Enabled())
        if (Graphic* g = h.get(); g && g->isActiveAndEnabled() && g->canvas() == canvas) out.push_back(g);
    return out;
}

namespace detail_ui {

static void Walk(Transform* t, Canvas* root, int& next) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) GraphicAccess::SetDepth(g, -1);
        return;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        bool drawn = g->isActiveAndEnabled() && g->canvas() && g->canvas()->rootCanvas() == root;
        GraphicAccess::SetDepth(g, drawn ? next++ : -1);
    }
    for (Transform* c : t->children()) {
        // Another root canvas (an enabled canvas cannot be nested in a disabled one's subtree
        // without being its own root) orders its own graphics.
        Walk(c, root, next);
    }
}

void AssignGraphicDepths(Canvas* root) {
    if (!root || !root->transform()) return;
    int next = 0;
    Walk(root->transform(), root, next);
}

}  // namespace detail_ui

}  // namespace engine
