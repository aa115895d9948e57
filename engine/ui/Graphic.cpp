/*
 * Turns UI components into meshes and settles which of them are drawn, in what order, and whether
 * they accept a pointer hit. Enabled graphics sit in one shared list, which the registry filters
 * by canvas. Setters mark a graphic dirty; its mesh is made later, by mesh() or by the depth walk,
 * through Rebuild and the virtual OnPopulateMesh, where a filled image narrows the base quad and a
 * text emits its glyph quads. The walk over a root canvas also numbers the drawn graphics, and hit
 * tests sort on that depth.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serialization.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Friend of Graphic that lets the depth walk, a function outside the class, write the private
// depth_.
struct GraphicAccess {
    static void SetDepth(Graphic* g, int d) { g->depth_ = d; }
};

namespace {
// Dead handles are purged on each call, so a destroyed graphic leaves no entry behind. Because the
// call may erase elements, a loop over the list must not reach anything that calls Enabled()
// again.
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
    // Takes the graphic out of hit tests at once, without waiting for the next depth walk.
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
            // A disabled filter has no say. A filter that is not a Behaviour has no enabled state
            // and is asked regardless.
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(sp, cam)) return false;
        }
        // Tested after the component loop, so filters on the canvas's own object are still asked,
        // whatever the component order.
        if (atCanvas) break;
    }
    return true;
}

void VertexHelper::AddUIVertexQuad(const UIVertex* q) {
    // Indices are offset by the vertices already present: a second quad starts at 4 and gives (4,
    // 5, 6) and (6, 7, 4).
    int start = currentVertCount();
    for (int i = 0; i < 4; ++i) AddVert(q[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Corners run lower left, upper left, upper right, lower right. Image relies on this order:
    // vertex 0 is on the left edge, 2 and 3 are on the right.
    UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, color_, {0, 0}},
                     {{r.xMin(), r.yMax(), 0}, color_, {0, 1}},
                     {{r.xMax(), r.yMax(), 0}, color_, {1, 1}},
                     {{r.xMax(), r.yMin(), 0}, color_, {1, 0}}};
    vh.AddUIVertexQuad(q);
}

void Graphic::Rebuild() {
    if (!verticesDirty_) return;
    // Cleared before the mesh is made, so a SetVerticesDirty call from inside OnPopulateMesh
    // survives and causes another rebuild. If OnPopulateMesh throws, mesh_ keeps its former
    // content, since the new one is built in a local and moved in last.
    verticesDirty_ = false;
    VertexHelper vh;
    OnPopulateMesh(vh);
    mesh_ = std::move(vh);
}

const VertexHelper& Graphic::mesh() {
    Rebuild();
    return mesh_;
}

std::shared_ptr<Material> Graphic::defaultGraphicMaterial() {
    // Made on the first call and then shared, so changing this material affects each graphic that
    // has none of its own.
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>("UI/Default");
        mat->set_name("Default UI Material");
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : defaultGraphicMaterial(); }

// Fields: color [r, g, b, a], raycastTarget, cull, material {"asset": path}.
void Graphic::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    fields::Col(f, "color", color_);
    fields::Get(f, "raycastTarget", raycastTarget);
    fields::Get(f, "cull", cull);
    if (auto it = f.find("material"); it != f.end() && !it->is_null()) material_ = ctx.ResolveAssetAs<Material>(*it);
}

// ---------------------------------------------------------------- Image


void Image::set_fillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    auto& s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // With both anchors at one point the parent's size no longer contributes, so sizeDelta is the
    // full size of the rectangle.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta({s->rect().width, s->rect().height});
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Graphic::OnPopulateMesh(vh);
    if (type != Type::Filled || vh.currentVertCount() < 4) return;
    // Pull the right edge in to the filled fraction.
    UIVertex left, v;
    vh.PopulateUIVertex(left, 0);
    for (int i : {2, 3}) {
        vh.PopulateUIVertex(v, i);
        // The texture coordinate shrinks with the position, so the sprite is cut off rather than
        // squeezed. With x from 0 to 200 and a fill of 0.25, the right edge moves to 50 and its u
        // from 1 to 0.25.
        v.position.x = left.position.x + (v.position.x - left.position.x) * fillAmount_;
        v.uv0.x *= fillAmount_;
        vh.SetUIVertex(v, i);
    }
}

// Fields: those of a graphic, and sprite {"asset": path}, type (0 simple, 1 sliced, 2 tiled,
// 3 filled), preserveAspect, fillCenter, fillAmount.
void Image::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Graphic::Deserialize(f, ctx);
    if (auto it = f.find("sprite"); it != f.end() && !it->is_null()) sprite_ = ctx.ResolveAssetAs<Sprite>(*it);
    fields::Enum(f, "type", type);
    fields::Get(f, "preserveAspect", preserveAspect);
    fields::Get(f, "fillCenter", fillCenter);
    // Get writes the member directly, bypassing set_fillAmount, so the range is enforced here
    // again.
    if (fields::Get(f, "fillAmount", fillAmount_)) fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- Text


void Text::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    SetVerticesDirty();
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    TextGenerationSettings s;
    s.font = font_ ? font_ : Font::GetDefault();
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.color = color();
    s.generationExtents = extents;
    RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
    s.textAnchor = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    return s;
}

const TextGenerator& Text::cachedTextGenerator() {
    RectTransform* rt = rectTransform();
    Vector2 size = rt ? Vector2{rt->rect().width, rt->rect().height} : Vector2{0, 0};
    // The size is compared as well as the flag, so a resized rectangle gets a new layout even if
    // nobody marked the text dirty. generatedFor_ starts at (-1, -1).
    if (layoutDirty_ || !(size == generatedFor_)) {
        generator_.Populate(text_, GetGenerationSettings(size));
        generatedFor_ = size;
        layoutDirty_ = false;
    }
    return generator_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const auto& verts = cachedTextGenerator().verts();
    // Takes whole groups of four and ignores a remainder: 10 vertices give quads at 0 and 4, and
    // the last two are dropped.
    for (size_t i = 0; i + 3 < verts.size(); i += 4) vh.AddUIVertexQuad(&verts[i]);
}

float Text::preferredWidth() {
    // A local generator measures the text, so the cached layout for the current rectangle is not
    // disturbed. Each call measures afresh.
    TextGenerator g;
    return g.GetPreferredWidth(text_, GetGenerationSettings({0, 0}));
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    TextGenerator g;
    // Height depends on where lines wrap, so the rectangle's current width is passed in; the
    // height extent is left at 0.
    return g.GetPreferredHeight(text_, GetGenerationSettings({rt ? rt->rect().width : 0, 0}));
}

// Fields: those of a graphic, and text, fontSize, fontStyle (0 normal, 1 bold, 2 italic, 3 both),
// lineSpacing, supportRichText, alignment (0 upper left .. 8 lower right), horizontalOverflow
// (0 wrap, 1 overflow), verticalOverflow (0 truncate, 1 overflow).
void Text::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Graphic::Deserialize(f, ctx);
    fields::Get(f, "text", text_);
    fields::Get(f, "fontSize", fontSize_);
    fields::Enum(f, "fontStyle", fontStyle);
    fields::Get(f, "lineSpacing", lineSpacing);
    fields::Get(f, "supportRichText", supportRichText);
    fields::Enum(f, "alignment", alignment);
    fields::Enum(f, "horizontalOverflow", horizontalOverflow);
    fields::Enum(f, "verticalOverflow", verticalOverflow);
    // The fields above are written without their setters, so the layout and mesh are marked stale
    // here.
    SetVerticesDirty();
}

std::vector<Graphic*> GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
    std::vector<Graphic*> out;
    for (auto& h : Enabled())
        if (Graphic* g = h.get(); g && g->isActiveAndEnabled() && g->canvas() == canvas) out.push_back(g);
    return out;
}

namespace detail_ui {

// Numbers an object's graphics before those of its children, so children get higher depths than
// their parent. next is shared by the whole recursion.
static void Walk(Transform* t, Canvas* root, int& next) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        // The recursion stops at an inactive object, so old depths in the subtree below are reset
        // here.
        for (Graphic* g : go->GetComponentsInChildren<Graphic>(true)) GraphicAccess::SetDepth(g, -1);
        return;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        bool drawn = g->isActiveAndEnabled() && g->canvas() && g->canvas()->rootCanvas() == root;
        // Graphics that are not drawn use up no number: a drawn, a disabled and a drawn sibling
        // get 0, -1 and 1.
        GraphicAccess::SetDepth(g, drawn ? next++ : -1);
        if (drawn && g->verticesDirty()) {
            // OnPopulateMesh is overridable and may destroy the graphic. The handle shows whether
            // it still exists; if not, neither the component list nor the children are touched
            // again. An exception is logged so that one failing mesh does not end the walk.
            Handle<Graphic> h(g);
            try {
                g->Rebuild();
            } catch (const std::exception& e) {
                Debug::LogException(std::string(g->TypeName()) + ".OnPopulateMesh: " + e.what());
            }
            if (!h) return;
        }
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
