// The scroll pagers: a page view over the children of a list with its script callback and
// indicators, the pixel-distance pager on a looping list, and the nested-drag arbiter.
#include <cmath>

#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/AutoAdsorbScrollView.h"
#include "ui/MyScrollEventHelper.h"
#include "ui/PageScrollView.h"
#include "guidance_world.h"

using namespace guidetest;

namespace {

// Loads small canvases from JSON, drives pagers and scroll helpers partly through script, and
// compares list positions, page numbers and script notes after a set number of frames. The page
// view works in normalised positions and reports page changes to a script owner, the pixel pager
// judges drag lengths in pixels, and the nested-drag helper decides which of two lists gets a
// drag. Page numbers change at once while the list moves over later frames, so tests read the page
// immediately and step frames before reading a position. Inertia is off in the pager and nested
// layouts, which keeps positions set by a test from drifting.
class PagerTest : public GuidanceWorld {
protected:
    // A 500-wide horizontal view over a list of `items` children, 500 wide each, with indicators.
    void LoadPager(int items) {
        std::string pages;
        // Joins the children P0, P1 and so on, with a comma before each one but the first, as JSON
        // allows no trailing comma.
        for (int i = 0; i < items; ++i) pages += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform"}]})";
        char list[200];
        // The list is as wide as its pages together: 5 items give 2500, of which the view shows
        // 500.
        std::snprintf(list, sizeof list, R"("transform": {"sizeDelta": [%d, 300]})", 500 * items);
        // The indicator template has an inactive child "On"; an indicator is lit when that child
        // is active.
        LoadCanvas("UI", R"({"name": "Pager", "transform": {"sizeDelta": [500, 300]}, "components": [
                {"type": "RectTransform"},
                {"type": "ScrollRect", "fields": {"content": {"ref": "Pager/List"}, "horizontal": true, "vertical": false,
                                                  "movementType": 2, "inertia": false}},
                {"type": "PageScrollView", "fields": {"listItem": {"ref": "Pager/List"}, "pageIndicatorNode": {"ref": "Pager/Dots"},
                    "PageIndicator": {"template": {"name": "Dot", "children": [{"name": "On", "active": false}]}}}}],
              "children": [
                {"name": "List", )" + std::string(list) + R"(, "components": [{"type": "RectTransform"}], "children": [)" + pages + R"(]},
                {"name": "Dots", "components": [{"type": "RectTransform"}]}]})");
        // Comparing self with owner shows that the callback is called as a method on the injected
        // table. The globals view and scroll stay available to the later script snippets.
        Run(R"(
            view = CS.Engine.GameObject.Find("Pager"):GetComponent(typeof(CS.PageScrollView))
            scroll = CS.Engine.GameObject.Find("Pager"):GetComponent(typeof(CS.Engine.UI.ScrollRect))
            owner = {}
            function owner:OnPageChanged(page) note("page", page, self == owner) end
            view:Injection(owner)
        )");
        Frames(60);  // the first page move ends
    }
    float Position() { return GameObject::Find("Pager")->GetComponent<ScrollRect>()->horizontalNormalizedPosition(); }
    void SetPosition(float p) { GameObject::Find("Pager")->GetComponent<ScrollRect>()->set_horizontalNormalizedPosition(p); }
    // Relies on the template's layout: child i of Dots is the indicator of page i, and its first
    // child is the lit mark.
    bool Marked(int i) { return GameObject::Find("Dots")->transform()->GetChild(i)->GetChild(0)->gameObject()->activeSelf(); }
    // The three steps run in a single script call with no frame between them, so the drag takes no
    // time and counts as quick.
    void QuickDrag(float to) { Run("view:OnBeginDrag(nil) scroll.horizontalNormalizedPosition = " + std::to_string(to) + " view:OnEndDrag(nil)"); }
    // The 30 frames between start and end make the drag too long to count as quick, so the
    // distance decides and not the direction.
    void SlowDrag(float to) {
        Run("view:OnBeginDrag(nil)");
        Frames(30);
        Run("scroll.horizontalNormalizedPosition = " + std::to_string(to) + " view:OnEndDrag(nil)");
    }
};

TEST_F(PagerTest, PagesIndicatorsAndTheScriptCallback) {
    LoadPager(5);
    auto* view = GameObject::Find("Pager")->GetComponent<PageScrollView>();
    // Five pages have four gaps, so a page is 1 / 4 = 0.25 of the normalised range, and a slow
    // drag must cover half of that to turn the page.
    EXPECT_FLOAT_EQ(view->perPage(), 0.25f);
    EXPECT_FLOAT_EQ(view->threshold(), 0.125f);
    Run("note(view:getTotalPage(), view:getCurrentPage())");
    // The total is the index of the last page, 4, and not the number of pages, 5.
    EXPECT_EQ(Take(), (Strings{"4 0"}));
    ASSERT_EQ(GameObject::Find("Dots")->transform()->childCount(), 5);
    EXPECT_TRUE(Marked(0));

    // A jump moves smoothly and lights its indicator at the end; the script is not called.
    Run("view:JumpToPage(2)");
    // The old mark goes out as soon as the jump is asked for; the new one is lit when the move has
    // ended.
    EXPECT_FALSE(Marked(0));
    Frames(50);
    EXPECT_NEAR(Position(), 0.5f, 0.02f);
    EXPECT_TRUE(Marked(2));
    EXPECT_TRUE(Take().empty());

    // A quick drag to the right on page 2 goes to page 1.
    QuickDrag(0.45f);
    EXPECT_EQ(Take(), (Strings{"page 1.0 true"}));
    Frames(50);
    // Slow drags: a fifth of a page stays, two thirds of a page moves on.
    SlowDrag(0.25f + 0.05f);
    EXPECT_TRUE(Take().empty());
    SlowDrag(0.25f + 0.17f);
    EXPECT_EQ(Take(), (Strings{"page 2.0 true"}));
    Frames(50);

    // The next page: the script is called only when it expects the page reached.
    Run("view:JumpToNextPage(7) note(view:getCurrentPage())");
    EXPECT_EQ(Take(), (Strings{"3"}));
    Run("view:JumpToPage(2) view:JumpToNextPage(3)");
    EXPECT_EQ(Take(), (Strings{"page 3.0 true"}));
    // On the last page there is no next one: the page stays 4, which is not the expected 5, and no
    // call is made.
    Run("view:JumpToPage(4) view:JumpToNextPage(5) note(view:getCurrentPage())");
    EXPECT_EQ(Take(), (Strings{"4"}));
    Frames(50);
    // A quick drag to the left on the last page: clamped, no call.
    QuickDrag(1.0f);
    EXPECT_TRUE(Take().empty());
    Run("note(view:getCurrentPage())");
    EXPECT_EQ(Take(), (Strings{"4"}));
}

TEST_F(PagerTest, FewerThanTwoPagesIsOnePageThatNeverMoves) {
    // A single page has no gaps, so the share per page cannot come from dividing by the number of
    // gaps.
    LoadPager(1);
    Run("note(view:getTotalPage())");
    QuickDrag(0.3f);
    Run("view:JumpToNextPage(1) view:JumpToPage(3) note(view:getCurrentPage())");
    Frames(60);
    EXPECT_EQ(Take(), (Strings{"0", "0"}));
    // A division by zero in the page size would reach the list as a NaN position, which this would
    // reveal.
    EXPECT_FALSE(std::isnan(Position()));
}

// ---------------------------------------------------------------- the pixel-distance pager

class AdsorbTest : public GuidanceWorld {
protected:
    AutoAdsorbScrollView* view = nullptr;
    LoopScrollRect* list = nullptr;
    void SetUp() override {
        GuidanceWorld::SetUp();
        // The two distances set the limits used below: 100 pixels turn one page, and in multi-page
        // mode a drag beyond 400 runs to an end.
        LoadCanvas("UI", R"({"name": "Loop", "transform": {"sizeDelta": [500, 300]}, "components": [
                {"type": "RectTransform"},
                {"type": "LoopHorizontalScrollRect", "fields": {"content": {"ref": "Loop/Content"}, "totalCount": 3,
                                                                 "movementType": 2, "inertia": false}},
                {"type": "AutoAdsorbScrollView", "fields": {"sliderOnePageDis": 100, "sliderMultPageDis": 400}}],
              "children": [{"name": "Content", "transform": {"sizeDelta": [1500, 300]}, "components": [{"type": "RectTransform"}]}]})");
        view = GameObject::Find("Loop")->GetComponent<AutoAdsorbScrollView>();
        list = GameObject::Find("Loop")->GetComponent<LoopScrollRect>();
        Run("pager = CS.Engine.GameObject.Find('Loop'):GetComponent(typeof(CS.AutoAdsorbScrollView))");
    }
};

TEST_F(AdsorbTest, NothingBeforeThePageCountIsSet) {
    // No stops exist yet, so neither a long drag nor a button step may change the page or start a
    // scroll.
    Run("pager:changePage(CS.Engine.Vector2(-500, 0)) pager:changePageByBtn(true)");
    Run("pager:SetPageCount(0) pager:changePage(CS.Engine.Vector2(-500, 0))");
    EXPECT_EQ(view->curPage, 0);
    EXPECT_FALSE(list->scrollingToCell());
}

TEST_F(AdsorbTest, OnePageStepsAndSnapsBack) {
    Run("pager:SetPageCount(3)");
    // Stops are spread evenly from 0 to 1: three pages give i / 2, that is 0, 0.5 and 1.
    EXPECT_EQ(view->stops(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_FALSE(list->vertical);
    // A negative x is a drag to the left and leads to the next page; 150 is past the 100 needed.
    Run("pager:changePage(CS.Engine.Vector2(-150, 0))");
    EXPECT_EQ(view->curPage, 1);
    Frames(120);
    EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 1e-4);
    // 50 pixels are too few, so page 1 stays; the first button step then reaches page 2 and the
    // second has nowhere to go.
    Run("pager:changePage(CS.Engine.Vector2(50, 0)) pager:changePageByBtn(true) pager:changePageByBtn(true)");
    EXPECT_EQ(view->curPage, 2);  // clamped to the last page
    // Exactly 100 pixels still count, so the limit is inclusive.
    Run("pager:changePage(CS.Engine.Vector2(100, 0))");
    EXPECT_EQ(view->curPage, 1);
    // The target is set together with the page, before the list has had a frame to move.
    EXPECT_FLOAT_EQ(view->target(), 0.5f);
}

TEST_F(AdsorbTest, MultiPageDragsPickTheNearestStopOrAnEnd) {
    Run("pager:SetPageCount(3) pager.sliderMultPage = true");
    // Puts the list halfway between the first two stops, 0.25 from each, to pin how a tie is
    // settled.
    list->set_horizontalNormalizedPosition(0.25f);
    Run("pager:changePage(CS.Engine.Vector2(-200, 0))");
    EXPECT_EQ(view->curPage, 1);  // equally near 0 and 0.5: the later page
    Run("pager:changePage(CS.Engine.Vector2(-50, 0))");
    EXPECT_EQ(view->curPage, 1);
    // Past 400 pixels the nearest stop no longer matters: left goes to the last page, and right,
    // below, to the first.
    Run("pager:changePage(CS.Engine.Vector2(-450, 0))");
    EXPECT_EQ(view->curPage, 2);
    Run("pager:changePage(CS.Engine.Vector2(450, 0))");
    EXPECT_EQ(view->curPage, 0);
}

// ---------------------------------------------------------------- the nested-drag arbiter

class ArbiterTest : public GuidanceWorld {
protected:
    MyScrollEventHelper* helper = nullptr;
    LoopScrollRect* outer = nullptr;
    void SetUp() override {
        GuidanceWorld::SetUp();
        // A vertical list holds a horizontal one, and the helper on the outer list refers to the
        // inner view through its sr field.
        LoadCanvas("UI", R"({"name": "Outer", "transform": {"sizeDelta": [500, 500]}, "components": [
                {"type": "RectTransform"},
                {"type": "LoopVerticalScrollRect", "fields": {"content": {"ref": "Outer/Content"}, "horizontal": false,
                                                               "vertical": true, "movementType": 2, "inertia": false}},
                {"type": "MyScrollEventHelper", "fields": {"sr": {"ref": "Outer/Content/Inner", "component": "ScrollRect"}}}],
              "children": [{"name": "Content", "transform": {"sizeDelta": [500, 5000]}, "components": [{"type": "RectTransform"}],
                  "children": [{"name": "Inner", "transform": {"sizeDelta": [500, 300]}, "components": [
                      {"type": "RectTransform"},
                      {"type": "ScrollRect", "fields": {"content": {"ref": "Outer/Content/Inner/Row"}, "horizontal": true, "vertical": false}}],
                    "children": [{"name": "Row", "transform": {"sizeDelta": [2500, 300]}, "components": [{"type": "RectTransform"}]}]}]}]})");
        helper = GameObject::Find("Outer")->GetComponent<MyScrollEventHelper>();
        outer = GameObject::Find("Outer")->GetComponent<LoopScrollRect>();
        // Gives the components a frame to start before the list is put at its starting position.
        Frames(1);
        outer->set_verticalNormalizedPosition(0);
        Run("helper = CS.Engine.GameObject.Find('Outer'):GetComponent(typeof(CS.MyScrollEventHelper))");
    }
};

TEST_F(ArbiterTest, ScrollsSmoothlyToAPercentAndDropsTheRequestWhenTouched) {
    Run("helper:SetScrollToPercent(0.5)");
    // Together with the next step this pins the arrival to the 39th frame: still more than 0.001
    // away after 38, within it one later. A change to the scroll speed or the frame time will
    // shift these counts.
    Frames(38);
    EXPECT_GT(std::abs(outer->verticalNormalizedPosition() - 0.5f), 0.001f);
    Frames(1);
    EXPECT_LT(std::abs(outer->verticalNormalizedPosition() - 0.5f), 0.001f);
    // Done: the helper no longer writes.
    outer->set_verticalNormalizedPosition(0.2f);
    // Were the request still active, these frames would pull the list back towards 0.5.
    Frames(5);
    EXPECT_FLOAT_EQ(outer->verticalNormalizedPosition(), 0.2f);

    Run("helper:SetScrollToPercent(0.9)");
    Frames(5);
    // The helper must notice that the position is not the one it left and give up, or it would
    // fight with whoever moved the list.
    outer->set_verticalNormalizedPosition(0.1f);  // something else moved the list
    Frames(5);
    EXPECT_FLOAT_EQ(outer->verticalNormalizedPosition(), 0.1f);
    // Zero does not start a scroll: the list stays at 0.1.
    Run("helper:SetScrollToPercent(0)");
    Frames(5);
    EXPECT_FLOAT_EQ(outer->verticalNormalizedPosition(), 0.1f);
}

TEST_F(ArbiterTest, AHorizontalStartHandsTheDragToTheInnerView) {
    PointerEventData data(nullptr);
    // 10 across against 3 down makes the drag horizontal, so the outer list's vertical scrolling
    // is switched off for its duration.
    data.delta = {10, 3};
    helper->OnBeginDrag(&data);
    EXPECT_FALSE(outer->vertical);
    // The end of the drag must switch it on again, or the outer list would stay locked.
    helper->OnEndDrag(&data);
    EXPECT_TRUE(outer->vertical);
    // With 8 down against 2 across, the outer list keeps the drag.
    data.delta = {2, 8};
    helper->OnBeginDrag(&data);
    EXPECT_TRUE(outer->vertical);
}

}  // namespace

namespace {

// Uses the fixture just for its world and loads its own canvas, so no pager is present here.
TEST_F(PagerTest, FixedScrollRectKeepsItsVerticalHandleSize) {
    LoadCanvas("UI", R"({"name": "View", "transform": {"sizeDelta": [500, 500]}, "components": [
            {"type": "RectTransform"},
            {"type": "ScrollRectFixed", "fields": {"content": {"ref": "View/Content"}, "horizontal": false, "vertical": true,
                                                   "verticalScrollbar": {"ref": "Bar", "component": "Scrollbar"}, "ScrollbarSize": 0.25}}],
          "children": [{"name": "Content", "transform": {"sizeDelta": [500, 1000]}, "components": [{"type": "RectTransform"}]}]},
        {"name": "Bar", "transform": {"sizeDelta": [20, 500]}, "components": [{"type": "RectTransform"}, {"type": "Scrollbar"}]})");
    auto* bar = GameObject::Find("Bar")->GetComponent<Scrollbar>();
    Frames(1);
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);  // the content's share would be 0.5
    // Scrolling refreshes the scrollbar too, so the fixed size has to hold after a move as well as
    // after the first layout.
    GameObject::Find("View")->GetComponent<ScrollRect>()->set_verticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);
}

}  // namespace
