// Lua bindings of layout groups, the content size fitter and the layout rebuilder.
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// The four-number constructor takes left, right, top, bottom, the same order as the padding array
// in serialized data. The horizontal and vertical sums are methods exposed as properties, so they
// are worked out from the current sides when read.
static void BindRectOffsetClass() {
    lua::Class<RectOffset>("Engine.RectOffset")
        .Ctor<>()
        .CtorFn([](int l, int r, int t, int b) { return RectOffset{l, r, t, b}; })
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("horizontal", &RectOffset::horizontal)
        .Property("vertical", &RectOffset::vertical);
}

// Registered without a constructor because the class is abstract; scripts reach it through
// concrete groups. The two layout methods are virtual and place only this group's children on one
// axis, without visiting deeper levels. For a grid the horizontal call does nothing, as both axes
// are placed in the vertical one.
static void BindLayoutGroupClass() {
    lua::Class<LayoutGroup>("Engine.UI.LayoutGroup")
        .Base<MonoBehaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Property("childAlignment", [](LayoutGroup& g) { return static_cast<int>(g.childAlignment); },
                  [](LayoutGroup& g, int a) { g.childAlignment = static_cast<TextAnchor>(a); })
        .Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);
}

// Also has no constructor here, since the C++ one is protected and needs a direction. Spacing and
// the control and expand flags are plain members: writing one moves nothing until the next layout.
// The preferred sizes walk the active children on every read, so keep the result when it is needed
// repeatedly.
static void BindHorizontalOrVerticalLayoutGroupClass() {
    lua::Class<HorizontalOrVerticalLayoutGroup>("Engine.UI.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Property("preferredWidth", &HorizontalOrVerticalLayoutGroup::preferredWidth)
        .Property("preferredHeight", &HorizontalOrVerticalLayoutGroup::preferredHeight);
}

// Adds no members of its own; the direction is fixed by the C++ constructor and isn't visible to
// scripts.
static void BindHorizontalLayoutGroupClass() {
    lua::Class<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

// Differs from the horizontal group only in the flag passed to the shared base, which swaps the
// stacking axis.
static void BindVerticalLayoutGroupClass() {
    lua::Class<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

// The enumerators carry the same numbers that serialized grids use for their corner, axis and
// constraint fields.
static void BindGridLayoutGroupClass() {
    lua::Enum<GridLayoutGroup::Corner>("Engine.UI.GridLayoutGroup.Corner")
        .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
        .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
        .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
        .Value("LowerRight", GridLayoutGroup::Corner::LowerRight);
    lua::Enum<GridLayoutGroup::Axis>("Engine.UI.GridLayoutGroup.Axis")
        .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
        .Value("Vertical", GridLayoutGroup::Axis::Vertical);
    lua::Enum<GridLayoutGroup::Constraint>("Engine.UI.GridLayoutGroup.Constraint")
        .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
        .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
        .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
    // Derives straight from the layout group, so spacing is a two-component vector here and not
    // the single number of the row and column groups. For a flexible grid, preferredHeight follows
    // the current width while preferredWidth depends on the child count.
    lua::Class<GridLayoutGroup>("Engine.UI.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount)
        .Property("preferredWidth", &GridLayoutGroup::preferredWidth)
        .Property("preferredHeight", &GridLayoutGroup::preferredHeight);
}

// MinSize fits to zero, because content reports no minimum; PreferredSize uses the largest
// preference found on the object.
static void BindContentSizeFitterClass() {
    lua::Enum<ContentSizeFitter::FitMode>("Engine.UI.ContentSizeFitter.FitMode")
        .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
        .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
        .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
    // Setting a fit mode resizes nothing by itself. The layout methods apply it to the object's
    // own rectangle at once, one axis each.
    lua::Class<ContentSizeFitter>("Engine.UI.ContentSizeFitter")
        .Base<MonoBehaviour>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Method("SetLayoutHorizontal", &ContentSizeFitter::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &ContentSizeFitter::SetLayoutVertical);
}

// Both are static, so no instance is needed. The forced rebuild finishes before it returns and
// ignores a null rectangle; marking has an empty body and leaves the work to the regular canvas
// update.
static void BindLayoutRebuilderClass() {
    lua::Class<LayoutRebuilder>("Engine.UI.LayoutRebuilder")
        .Static("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate)
        .Static("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild);
}

// Base groups are bound before the classes that name them as a base, and RectOffset before the
// group whose padding has that type. Keep a new type after its base.
void BindLayoutClasses() {
    BindRectOffsetClass();
    BindLayoutGroupClass();
    BindHorizontalOrVerticalLayoutGroupClass();
    BindHorizontalLayoutGroupClass();
    BindVerticalLayoutGroupClass();
    BindGridLayoutGroupClass();
    BindContentSizeFitterClass();
    BindLayoutRebuilderClass();
}
