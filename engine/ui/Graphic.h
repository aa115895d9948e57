#pragma once
// Graphics: the drawable, hit-testable elements of a canvas.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Font.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Sprite;

// A component that can veto hits on its object's graphics (and those of its children).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) = 0;
};

class Graphic : public MonoBehaviour {
    GLYPH_OBJECT(Graphic, MonoBehaviour)
public:
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; SetVerticesDirty(); }
    bool raycastTarget = true;
    // The assigned material, else the shared default UI material.
    std::shared_ptr<Material> material() const;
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

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ClearVerticesDirty() { verticesDirty_ = false; }

private:
    friend struct GraphicAccess;
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;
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

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    float fillAmount_ = 1;
};

// A graphic drawing text laid out by the text generator in its rectangle.
class Text : public Graphic {
    GLYPH_OBJECT(Text, Graphic)
public:
    const std::string& text() const { return text_; }
    virtual void set_text(const std::string& t);
    const std::shared_ptr<Font>& font() const { return font_; }
    void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); SetVerticesDirty(); }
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
    float preferredWidth();
    float preferredHeight();

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    std::string text_;

private:
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    TextGenerator generator_;
    Vector2 generatedFor_{-1, -1};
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
