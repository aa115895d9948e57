#pragma once
// Layout: groups that place their children (horizontal, vertical, grid), the content size fitter,
// and the rebuild that runs them. The canvas update lays out every canvas; a rebuild lays out one
// subtree at once. Controllers run children first, so a group sees its children's fitted sizes.
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Font.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// A component that sets rectangles of its object or its children.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sizes a component asks for (text, layout groups); -1 when it has no opinion.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float preferredWidth() = 0;
    virtual float preferredHeight() = 0;
};

class LayoutUtility {
public:
    // The largest preference of the object's layout elements, else its current size.
    static float GetPreferredSize(RectTransform* rt, int axis);
};

class LayoutGroup : public MonoBehaviour, public ILayoutController, public ILayoutElement {
    GLYPH_OBJECT(LayoutGroup, MonoBehaviour)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Active child rectangles, in order.
    std::vector<RectTransform*> rectChildren() const;
    void SetLayoutHorizontal() override { Arrange(0); }
    void SetLayoutVertical() override { Arrange(1); }
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    virtual void Arrange(int axis) = 0;
    RectTransform* rect() const;
    // Where content of the given size starts on the axis (alignment inside the padding).
    float StartOffset(int axis, float contentSize) const;
    // Places a child: offset from the left (axis 0) or top (axis 1) edge, and its size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    GLYPH_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    float preferredWidth() override { return Preferred(0); }
    float preferredHeight() override { return Preferred(1); }
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(int axis) override;

private:
    bool vertical_;
    float Preferred(int axis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GLYPH_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    GLYPH_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
    GLYPH_OBJECT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    float preferredWidth() override;
    float preferredHeight() override;
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void Arrange(int axis) override;

private:
    // Columns and rows for n children in the given width.
    void Shape(int n, float width, int& cols, int& rows) const;
};

// Sets its own rectangle's size to what its content asks for.
class ContentSizeFitter : public MonoBehaviour, public ILayoutController {
    GLYPH_OBJECT(ContentSizeFitter, MonoBehaviour)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

private:
    void Fit(int axis);
};

class LayoutRebuilder {
public:
    // Lays out the subtree of rt now.
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    // Asks for a layout at the next canvas update (which lays out every canvas anyway).
    static void MarkLayoutForRebuild(RectTransform* rt) {}
};

}  // namespace engine
