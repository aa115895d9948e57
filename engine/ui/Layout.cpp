/*
 * Lays out UI subtrees in two sweeps, widths first and heights second, each visiting children
 * before their parent. A rebuild starts the sweeps, which call the layout controllers on each
 * active object. Groups gather their active child rectangles, ask for preferred or current sizes,
 * and place each child by an inset from the left or top edge. The same groups also report
 * preferred sizes of their own, so a parent group or a content size fitter can size itself around
 * them. Throughout, axis 0 is horizontal and axis 1 vertical.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {


namespace {
float SizeOn(const RectTransform* rt, int axis) { return axis ? rt->rect().height : rt->rect().width; }

// Alignment on an axis as a fraction: left/top 0, centre 0.5, right/bottom 1.
float AlignOn(TextAnchor a, int axis) {
    // The enum is read as a 3 by 3 grid, row by row. Value 5 gives 5 % 3 = 2, so 1.0 across
    // (right), and 5 / 3 = 1, so 0.5 down (middle). The integer division must happen before the
    // multiplication by 0.5.
    int i = static_cast<int>(a);
    return (axis ? i / 3 : i % 3) * 0.5f;
}

// Collects the components that implement interface T, in component order. One that isn't a
// Behaviour has no enabled state to check and is always taken.
template <class T>
std::vector<T*> Enabled(GameObject* go) {
    std::vector<T*> out;
    for (Component* c : go->components()) {
        T* t = dynamic_cast<T*>(c);
        if (!t) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        out.push_back(t);
    }
    return out;
}

// Post-order walk for one axis. An inactive object ends the walk for its whole subtree, and an
// object's own controllers run in component order after its descendants are done.
void Pass(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* c : t->children()) Pass(c, axis);
    for (ILayoutController* lc : Enabled<ILayoutController>(go)) {
        try {
            axis ? lc->SetLayoutVertical() : lc->SetLayoutHorizontal();
        } catch (const std::exception& e) {
            // A failing controller is logged and the walk goes on, so one broken component doesn't
            // leave the rest of the tree without layout.
            Debug::LogException(std::string("layout of '") + go->name() + "': " + e.what());
        }
    }
}

void ReadPadding(const nlohmann::json& f, RectOffset& p) {
    auto it = f.find("padding");
    // A missing, non-array or short value leaves the padding as it was; elements after the fourth
    // are ignored.
    if (it == f.end() || !it->is_array() || it->size() < 4) return;
    p = {(*it)[0].get<int>(), (*it)[1].get<int>(), (*it)[2].get<int>(), (*it)[3].get<int>()};
}
}  // namespace

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    if (!rt) return 0;
    // Starting at -1 keeps a real preference of 0 apart from no opinion. Answers of -1 and 0 give
    // 0, while only -1 answers, or no elements at all, fall back to the current size.
    float best = -1;
    for (ILayoutElement* e : Enabled<ILayoutElement>(rt->gameObject())) best = std::max(best, axis ? e->preferredHeight() : e->preferredWidth());
    return best >= 0 ? best : SizeOn(rt, axis);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt) return;
    // The horizontal sweep covers the whole subtree before the vertical one begins, because some
    // heights depend on widths: a flexible grid counts its columns from its current width.
    Pass(rt, 0);
    Pass(rt, 1);
}

// ---------------------------------------------------------------- LayoutGroup

RectTransform* LayoutGroup::rect() const { return dynamic_cast<RectTransform*>(transform()); }

// Inactive children and those without a RectTransform are left out, so they take up neither a slot
// nor spacing.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(c); rt && c->gameObject()->activeInHierarchy()) out.push_back(rt);
    return out;
}

// With width 200, padding 10 left and 30 right, content 100 and centre alignment, 160 is available
// and the start is 10 + 60 * 0.5 = 40. Content larger than the space makes the remainder negative
// and isn't clamped: left-aligned content overflows on the right, centred content on both sides.
float LayoutGroup::StartOffset(int axis, float contentSize) const {
    RectTransform* r = rect();
    float available = (r ? SizeOn(r, axis) : 0) - (axis ? padding.vertical() : padding.horizontal());
    return (axis ? padding.top : padding.left) + (available - contentSize) * AlignOn(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis ? RectTransform::Edge::Top : RectTransform::Edge::Left, pos, size);
}

// Fields: padding [left, right, top, bottom], childAlignment (0 upper left .. 8 lower right).
void LayoutGroup::Deserialize(const nlohmann::json& f, SerializationContext&) {
    ReadPadding(f, padding);
    fields::Enum(f, "childAlignment", childAlignment);
}

// ---------------------------------------------------------------- horizontal and vertical

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    // The group's direction decides the branch: across it children are independent, along it they
    // share the space. Children whose size isn't controlled keep their current size and are only
    // moved.
    RectTransform* r = rect();
    auto kids = rectChildren();
    if (!r || kids.empty()) return;
    float available = SizeOn(r, axis) - (axis ? padding.vertical() : padding.horizontal());
    bool control = axis ? childControlHeight : childControlWidth;
    bool expand = axis ? childForceExpandHeight : childForceExpandWidth;
    auto sizeOf = [&](RectTransform* c) { return control ? LayoutUtility::GetPreferredSize(c, axis) : SizeOn(c, axis); };
    if ((axis == 1) != vertical_) {
        // Across the group: each child on its own, aligned in the available space.
        for (RectTransform* c : kids) {
            float s = control && expand ? available : sizeOf(c);
            SetChildAlongAxis(c, axis, StartOffset(axis, s), s);
        }
        return;
    }
    std::vector<float> sizes;
    // The early return on an empty list matters here, since size() - 1 is unsigned and would wrap
    // around.
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* c : kids) {
        sizes.push_back(sizeOf(c));
        total += sizes.back();
    }
    float extra = available - total;
    // Three children of 50 with spacing 10 in 200 total 170, so each gets 10 more and the slots of
    // 60 start at 0, 70 and 140. With nothing left over, the code falls through to plain packing
    // and children are never shrunk.
    if (expand && extra > 0) {
        // Every child's slot grows by an equal share; a controlled child fills it, another is
        // aligned inside it.
        float share = extra / static_cast<float>(kids.size());
        float pos = static_cast<float>(axis ? padding.top : padding.left);
        for (size_t i = 0; i < kids.size(); ++i) {
            float slot = sizes[i] + share;
            if (control) SetChildAlongAxis(kids[i], axis, pos, slot);
            else SetChildAlongAxis(kids[i], axis, pos + (slot - sizes[i]) * AlignOn(childAlignment, axis), sizes[i]);
            pos += slot + spacing;
        }
        return;
    }
    float pos = StartOffset(axis, total);
    for (size_t i = 0; i < kids.size(); ++i) {
        SetChildAlongAxis(kids[i], axis, pos, sizes[i]);
        pos += sizes[i] + spacing;
    }
}

// Sums the children along the group's direction and takes the largest across it. Widths 50 and 80
// with spacing 10 and padding 5 + 5 give 150 in a horizontal group and 90 in a vertical one. No
// children gives the padding alone.
float HorizontalOrVerticalLayoutGroup::Preferred(int axis) {
    auto kids = rectChildren();
    float pad = static_cast<float>(axis ? padding.vertical() : padding.horizontal());
    bool along = (axis == 1) == vertical_;
    float v = 0;
    for (RectTransform* c : kids) {
        float s = LayoutUtility::GetPreferredSize(c, axis);
        v = along ? v + s : std::max(v, s);
    }
    if (along && !kids.empty()) v += spacing * static_cast<float>(kids.size() - 1);
    return v + pad;
}

// Fields: those of a layout group, and spacing, childControlWidth, childControlHeight,
// childForceExpandWidth, childForceExpandHeight.
void HorizontalOrVerticalLayoutGroup::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    LayoutGroup::Deserialize(f, ctx);
    fields::Get(f, "spacing", spacing);
    fields::Get(f, "childControlWidth", childControlWidth);
    fields::Get(f, "childControlHeight", childControlHeight);
    fields::Get(f, "childForceExpandWidth", childForceExpandWidth);
    fields::Get(f, "childForceExpandHeight", childForceExpandHeight);
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::Shape(int n, float width, int& cols, int& rows) const {
    // Counting at least one child keeps both results at 1 or more, so callers can divide by them.
    // The divisions below round up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    n = std::max(n, 1);
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        // One spacing is added because n columns have only n - 1 gaps: cells of 100 with spacing
        // 10 in 320 give 330 / 110 = 3. The small constant keeps rounding from losing a column on
        // an exact fit.
        float inner = width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f;
        cols = std::max(1, static_cast<int>(std::floor(inner / (cellSize.x + spacing.x))));
        rows = (n + cols - 1) / cols;
    }
}

void GridLayoutGroup::Arrange(int axis) {
    if (axis != 1) return;  // both axes at once, in the vertical pass
    RectTransform* r = rect();
    auto kids = rectChildren();
    if (!r || kids.empty()) return;
    int n = static_cast<int>(kids.size());
    int cols, rows;
    Shape(n, r->rect().width, cols, rows);
    // Number of cells filled along the start axis before moving on to the next line.
    int perMain = startAxis == Axis::Horizontal ? cols : rows;
    // Counts the columns and rows really occupied, so that alignment centres the visible block.
    // Four children in 3 fixed columns, filled vertically, make 2 rows and occupy just 2 columns.
    int countX = startAxis == Axis::Horizontal ? std::min(cols, n) : std::min(cols, (n + perMain - 1) / perMain);
    int countY = startAxis == Axis::Horizontal ? std::min(rows, (n + perMain - 1) / perMain) : std::min(rows, n);
    countX = std::max(countX, 1);
    countY = std::max(countY, 1);
    float needX = countX * cellSize.x + (countX - 1) * spacing.x;
    float needY = countY * cellSize.y + (countY - 1) * spacing.y;
    float startX = StartOffset(0, needX), startY = StartOffset(1, needY);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int px = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int py = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Other corners mirror the index within the occupied block, so child 0 lands in the chosen
        // corner.
        if (fromRight) px = countX - 1 - px;
        if (fromBottom) py = countY - 1 - py;
        SetChildAlongAxis(kids[i], 0, startX + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(kids[i], 1, startY + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

float GridLayoutGroup::preferredWidth() {
    int n = static_cast<int>(rectChildren().size());
    // The flexible case aims for a square, 7 children giving 3 columns, and doesn't read the
    // current width, so a fitter can set the width from it without feedback.
    int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
               : constraint == Constraint::FixedRowCount ? (std::max(n, 1) + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)
                                                          : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    return padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
}

float GridLayoutGroup::preferredHeight() {
    RectTransform* r = rect();
    int cols, rows;
    // Unlike the preferred width, this depends on the current width when the constraint is
    // flexible, so the width has to be settled first.
    Shape(static_cast<int>(rectChildren().size()), r ? r->rect().width : 0, cols, rows);
    return padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

// Fields: those of a layout group, and cellSize [w, h], spacing [x, y], startCorner (0 upper left,
// 1 upper right, 2 lower left, 3 lower right), startAxis (0 horizontal, 1 vertical), constraint
// (0 flexible, 1 fixed column count, 2 fixed row count), constraintCount.
void GridLayoutGroup::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    LayoutGroup::Deserialize(f, ctx);
    fields::Vec2(f, "cellSize", cellSize);
    fields::Vec2(f, "spacing", spacing);
    fields::Enum(f, "startCorner", startCorner);
    fields::Enum(f, "startAxis", startAxis);
    fields::Enum(f, "constraint", constraint);
    fields::Get(f, "constraintCount", constraintCount);
}

// ---------------------------------------------------------------- content size fitter

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis ? verticalFit : horizontalFit;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (mode == FitMode::Unconstrained || !rt) return;
    // The content asks for no minimum of its own.
    float size = mode == FitMode::PreferredSize ? LayoutUtility::GetPreferredSize(rt, axis) : 0.0f;
    // Differences within the tolerance are skipped, so an already fitted rectangle isn't changed
    // again on each layout.
    if (std::abs(SizeOn(rt, axis) - size) > 1e-4f)
        rt->SetSizeWithCurrentAnchors(axis ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, size);
}

// Fields: horizontalFit, verticalFit (0 unconstrained, 1 min size, 2 preferred size).
void ContentSizeFitter::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Enum(f, "horizontalFit", horizontalFit);
    fields::Enum(f, "verticalFit", verticalFit);
}

}  // namespace engine
