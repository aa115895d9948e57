#pragma once
// Graphics: the drawable, hit-testable elements of a canvas.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Sprite;
class Texture2D;

// A component that can veto hits on its object's graphics (and those of its children).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

// The vertices and triangles a graphic draws, in its rectangle's local space.
class VertexHelper {
public:
    void Clear() { verts_.clear(); indices_.clear(); }
    int currentVertCount() const { return static_cast<int>(verts_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { verts_.push_back(v); }
    void AddVert(const Vector3& position, const Color& color, const Vector2& uv) { verts_.push_back({position, color, uv}); }
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four vertices in order around the quad, as two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex* quad);
    void PopulateUIVertex(UIVertex& v, int i) const { v = verts_.at(i); }
    void SetUIVertex(const UIVertex& v, int i) { verts_.at(i) = v; }
    const std::vector<UIVertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<int> indices_;
};

class Graphic : public MonoBehaviour, public IRectTransformDimensionsChange {
    GLYPH_OBJECT(Graphic, MonoBehaviour)
public:
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; SetVerticesDirty(); }
    bool raycastTarget = true;
    // The assigned material, else the shared default UI material.
    std::shared_ptr<Material> material() const;
    // The material assigned to this graphic (null when it draws with the shared default).
    const std::shared_ptr<Material>& assignedMaterial() const { return material_; }
    void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); SetMaterialDirty(); }
    static std::shared_ptr<Material> defaultGraphicMaterial();
    // Skipped by drawing and hit tests (the canvas renderer's cull flag).
    bool cull = false;
    // Draw order inside the root canvas, assigned by the canvas update; -1 until then and while
    // the graphic is not drawn.
    int depth() const { return depth_; }
    // The nearest enabled canvas of this object or its parents.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

    // Whether a hit at the screen point counts: no raycast filter of this object or its parents
    // (up to the canvas) refuses it.
    virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera) const;

    virtual void SetVerticesDirty() { verticesDirty_ = true; }
    virtual void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { SetVerticesDirty(); SetMaterialDirty(); }
    bool verticesDirty() const { return verticesDirty_; }
    // Makes the mesh again when the vertices are dirty (the canvas update does it for drawn graphics).
    void Rebuild();
    // The current mesh (made first when dirty).
    const VertexHelper& mesh();
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    friend struct GraphicAccess;
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
    VertexHelper mesh_;
    int depth_ = -1;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
};

// A graphic drawing a sprite.
class Image : public Graphic {
    GLYPH_OBJECT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); SetAllDirty(); }
    // Shown in place of the sprite while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void set_overrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); SetAllDirty(); }
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float f);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    // A filled image covers fillAmount of its width from the left.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    float fillAmount_ = 1;
};

// A graphic showing a whole texture (no sprite).
class RawImage : public Graphic {
    GLYPH_OBJECT(RawImage, Graphic)
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); SetAllDirty(); }

private:
    std::shared_ptr<Texture2D> texture_;
};

// A graphic drawing text laid out by the text generator in its rectangle.
class Text : public Graphic, public ILayoutElement {
    GLYPH_OBJECT(Text, Graphic)
public:
    const std::string& text() const { return text_; }
    virtual void set_text(const std::string& t);
    const std::shared_ptr<Font>& font() const { return font_; }
    int fontSize() const { return fontSize_; }
    void set_fontSize(int s) { fontSize_ = s; SetVerticesDirty(); }
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Settings for laying the text out in a rectangle of the given size.
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    // The layout of the current text in the current rectangle (made again when dirty).
    const TextGenerator& cachedTextGenerator();
    float preferredWidth() override;
    float preferredHeight() override;

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;
    void SetVerticesDirty() override { layoutDirty_ = true; Graphic::SetVerticesDirty(); }

protected:
    std::string text_;
    // One quad per laid-out glyph.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    TextGenerator generator_;
    Vector2 generatedFor_{-1, -1};
    bool layoutDirty_ = true;
};

class GraphicRegistry {
public:
    // Enabled graphics whose canvas is the given one, in the order they were enabled.
    static std::vector<Graphic*> GetGraphicsForCanvas(const Canvas* canvas);
};

namespace detail_ui {
// Gives the graphics below a root canvas their draw order (hierarchy order, depth first).
void AssignGraphicDepths(Canvas* root);
}  // namespace detail_ui

}  // namespace engine
