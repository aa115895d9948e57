#pragma once
// Graphics: the drawable, hit-testable elements of a canvas.
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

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

private:
    friend struct GraphicAccess;
    Color color_ = Color::white();
    int depth_ = -1;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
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
