// Rectangle layout, canvases and their scaler, cameras and screen-point conversions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "tests/support/Testing.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

// Layout values run into the hundreds, so the default tolerance is 1e-3. Checks that pass through
// a camera or a scale factor give a looser one.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
void ExpectNear2(const Vector2& a, const Vector2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

class RectTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    // The returned component is the object's transform from then on, so it can be passed on as the
    // parent of the next rectangle. Sizes left unset are 100 by 100 and anchors and pivot are
    // centred; several expected numbers below rest on that.
    RectTransform* MakeRect(const char* name, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        return go->AddComponent<RectTransform>();
    }
};

TEST_F(RectTest, ReplacesTheTransformAndKeepsTheHierarchy) {
    auto* parentGo = GameObject::Create("P");
    auto* childGo = GameObject::Create("C", parentGo->transform());
    // Set on the plain transform, before it is replaced, to show that the position is carried
    // over.
    childGo->transform()->set_localPosition({3, 4, 5});
    auto* rt = childGo->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The object now answers with the new component, and the parent's child list holds it too. A
    // transform pointer fetched before AddComponent is no longer the object's transform, so it has
    // to be fetched again.
    EXPECT_EQ(childGo->transform(), rt);
    EXPECT_EQ(rt->parent(), parentGo->transform());
    EXPECT_EQ(parentGo->transform()->GetChild(0), rt);
    ExpectNear(rt->localPosition(), {3, 4, 5});
    // Under a plain transform the anchored position is the local position.
    ExpectNear2(rt->anchoredPosition(), {3, 4});
}

TEST_F(RectTest, StretchedChildFollowsItsParent) {
    auto* parent = MakeRect("P");
    parent->set_sizeDelta({400, 200});
    auto* child = MakeRect("C", parent);
    child->set_anchorMin({0, 0});
    child->set_anchorMax({1, 1});
    child->set_pivot({0, 0});
    // On a stretched axis sizeDelta is added to the span between the anchors: 400 - 20 = 380 and
    // 200 - 10 = 190. Negative values make the child smaller than its parent.
    child->set_sizeDelta({-20, -10});
    child->set_anchoredPosition({10, 5});
    EXPECT_EQ(child->rect(), (Rect{0, 0, 380, 190}));
    // The parent's pivot is at its centre, so its lower left corner is (-200, -100). Adding the
    // anchored (10, 5) gives (-190, -95).
    ExpectNear(child->localPosition(), {-190, -95, 0});

    // Growing the parent keeps the child's offsets from the parent's edges.
    parent->set_sizeDelta({600, 300});
    EXPECT_EQ(child->rect(), (Rect{0, 0, 580, 290}));
    ExpectNear2(child->anchoredPosition(), {10, 5});
    // The corner is now (-300, -150), so the local position changes while the anchored position
    // stays.
    ExpectNear(child->localPosition(), {-290, -145, 0});
    ExpectNear2(child->offsetMin(), {10, 5});
    // The upper right offset is 10 + 580 - 600 = -10 across and 5 + 290 - 300 = -5 up.
    ExpectNear2(child->offsetMax(), {-10, -5});
}

TEST_F(RectTest, CornerAnchoredChildTracksTheCornerThroughTwoLevels) {
    auto* root = MakeRect("R");
    root->set_sizeDelta({1000, 1000});
    auto* mid = MakeRect("M", root);
    mid->set_anchorMin({0, 0});
    mid->set_anchorMax({1, 1});
    // With both anchors stretched, a zero delta makes the middle rectangle exactly as large as the
    // root. The default of 100 would make it 100 larger each way and shift the corner.
    mid->set_sizeDelta({0, 0});
    auto* corner = MakeRect("K", mid);
    corner->set_anchorMin({1, 1});
    corner->set_anchorMax({1, 1});
    corner->set_pivot({1, 1});
    corner->set_sizeDelta({50, 50});
    corner->set_anchoredPosition({-5, -5});
    // The root's upper right corner is at (500, 500) and the anchored offset takes 5 off each
    // axis.
    ExpectNear(corner->position(), {495, 495, 0});
    // Only the root is changed; the new size has to pass through the middle rectangle to the
    // corner one. Half of 2000 by 500 is (1000, 250), less 5 gives (995, 245).
    root->set_sizeDelta({2000, 500});
    ExpectNear(corner->position(), {995, 245, 0});
    std::array<Vector3, 4> c;
    corner->GetWorldCorners(c);
    // The corners come as bottom-left, top-left, top-right, bottom-right. With the pivot at (1, 1)
    // the position equals the third corner, and the others lie 50 to the left or below.
    ExpectNear(c[0], {945, 195, 0});
    ExpectNear(c[1], {945, 245, 0});
    ExpectNear(c[2], {995, 245, 0});
    ExpectNear(c[3], {995, 195, 0});
}

TEST_F(RectTest, LocalPositionAndAnchoredPositionStayInStep) {
    auto* parent = MakeRect("P");
    parent->set_sizeDelta({200, 100});
    auto* child = MakeRect("C", parent);
    child->set_anchorMin({0, 0});
    child->set_anchorMax({0, 0});
    child->set_localPosition({-50, 10, 7});
    // The anchor is the parent's lower left corner, (-100, -50), so (-50, 10) lies (50, 60) away
    // from it. Depth has no anchor and passes through unchanged.
    ExpectNear2(child->anchoredPosition(), {50, 60});
    EXPECT_NEAR(child->anchoredPosition3D().z, 7, 1e-4);
    child->set_anchoredPosition3D({0, 0, 2});
    ExpectNear(child->localPosition(), {-100, -50, 2});
    // The pivot moves the anchor reference, not the anchored position.
    child->set_pivot({0, 0});
    ExpectNear2(child->anchoredPosition(), {0, 0});
    // The pivot point stays put and the rectangle now extends up and right from it, instead of
    // lying centred around it.
    EXPECT_EQ(child->rect(), (Rect{0, 0, 100, 100}));
}

TEST_F(RectTest, OffsetsAndEdgeInsets) {
    auto* parent = MakeRect("P");
    parent->set_sizeDelta({300, 300});
    auto* child = MakeRect("C", parent);
    child->set_anchorMin({0, 0});
    child->set_anchorMax({1, 1});
    child->set_offsetMin({10, 20});
    // Setting one offset must keep the other, which leaves 300 - 10 - 30 = 260 across and 300 - 20
    // - 40 = 240 up.
    child->set_offsetMax({-30, -40});
    EXPECT_EQ(child->rect().width, 260);
    EXPECT_EQ(child->rect().height, 240);
    ExpectNear2(child->offsetMin(), {10, 20});
    ExpectNear2(child->offsetMax(), {-30, -40});

    // The rectangle was stretched across the parent; this gives it a fixed width of 50, set in
    // from the right edge. The left side is then at 140 - 50 = 90.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 50);
    std::array<Vector3, 4> c;
    child->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 140, 1e-3);  // parent's right edge at 150, inset 10
    EXPECT_NEAR(c[0].x, 90, 1e-3);
    // The argument is the final height, not a delta. On an axis stretched over 300 the matching
    // sizeDelta would be 120 - 300 = -180.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_NEAR(child->rect().height, 120, 1e-3);
}

TEST_F(RectTest, WorldCornersFollowParentScaleAndRotation) {
    auto* parent = MakeRect("P");
    parent->set_localScale({2, 2, 1});
    parent->set_localEulerAngles({0, 0, 90});
    auto* child = MakeRect("C", parent);
    child->set_sizeDelta({10, 20});
    std::array<Vector3, 4> c;
    child->GetWorldCorners(c);
    // bottom-left (-5, -10) scaled (-10, -20), turned a quarter counter-clockwise -> (20, -10)
    ExpectNear(c[0], {20, -10, 0});
    // The opposite corner (5, 10) scales to (10, 20) and turns to (-20, 10).
    ExpectNear(c[2], {-20, 10, 0});
}

TEST_F(RectTest, AuthoredFieldsFromData) {
    // Rectangle fields may stand in the component's "fields", as on the root, or in the object's
    // "transform" block, as on both children. The second form still needs a RectTransform in the
    // component list.
    auto data = nlohmann::json::parse(R"({
        "name": "Root", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}],
        "children": [{"name": "Child",
                      "transform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                    "sizeDelta": [40, 30], "anchoredPosition": [8, -6]},
                      "components": [{"type": "RectTransform"}]},
                     {"name": "Placed", "transform": {"position": [12, 13, 0], "anchorMin": [1, 0], "anchorMax": [1, 0]},
                      "components": [{"type": "RectTransform"}]}]})");
    std::string err;
    GameObject* root = InstantiateFromJson(data, nullptr, &err);
    ASSERT_NE(root, nullptr) << err;
    // Find returns a plain transform pointer, so the cast also checks that the loader replaced the
    // transform.
    auto* child = dynamic_cast<RectTransform*>(root->transform()->Find("Child"));
    ASSERT_NE(child, nullptr);
    // With the pivot at the top left the rectangle hangs below it, from y = -30 to 0.
    EXPECT_EQ(child->rect(), (Rect{0, -30, 40, 30}));
    // The top left anchor of a 400 by 400 parent is (-200, 200); adding (8, -6) gives (-192, 194).
    ExpectNear(child->localPosition(), {-192, 194, 0});
    auto* placed = dynamic_cast<RectTransform*>(root->transform()->Find("Placed"));
    ASSERT_NE(placed, nullptr);
    ExpectNear(placed->localPosition(), {12, 13, 0});
    // An authored "position" is kept as the local position, and the anchored one is worked out
    // from it. The anchor is the lower right corner (200, -200), which is subtracted.
    ExpectNear2(placed->anchoredPosition(), {12 - 200, 13 + 200});
}

// ---------------------------------------------------------------- canvas and scaler

struct ScalerCase {
    // Screen size in pixels, followed by the reference resolution that the layout is designed for.
    int sw, sh;
    float rw, rh;
    CanvasScaler::ScreenMatchMode mode;
    // Weighs the two ratios of screen to reference: 0 takes the width's, 1 the height's. The
    // Expand and Shrink cases are expected to come out by mode alone.
    float match;
    float expected;
};

// Joins the engine set-up and helpers of RectTest with the table of cases below.
class ScalerTest : public RectTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTest, ScaleWithScreenSize) {
    const ScalerCase& c = GetParam();
    Screen::SetSize(c.sw, c.sh);
    auto* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({c.rw, c.rh});
    scaler->set_screenMatchMode(c.mode);
    scaler->set_matchWidthOrHeight(c.match);
    // No frame has run yet, so the scaler's setters have to update the canvas at once.
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4);
    auto* rt = canvas->rectTransform();
    ASSERT_NE(rt, nullptr);
    // The canvas is laid out in scaled units, so its size times the factor gives the screen size
    // back. For 2160 by 3840 at factor 2 the canvas is 1080 by 1920.
    EXPECT_NEAR(rt->rect().width * canvas->scaleFactor(), c.sw, 1e-2);
    EXPECT_NEAR(rt->rect().height * canvas->scaleFactor(), c.sh, 1e-2);
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    // The canvas's lower left corner lies at the world origin and its upper right at the screen
    // size, so world units are pixels here.
    ExpectNear(corners[0], {0, 0, 0}, 1e-2f);
    ExpectNear(corners[2], {static_cast<float>(c.sw), static_cast<float>(c.sh), 0}, 1e-2f);
}

using M = CanvasScaler::ScreenMatchMode;
// For 1000 by 500 against 800 by 600 the ratios are 1.25 and 0.8333. An even match blends them on
// a logarithmic scale, sqrt(1.25 * 0.8333) = 1.0206, where a plain average would give 1.0417.
// Expand takes the smaller ratio, so the whole reference area fits, and Shrink the larger.
INSTANTIATE_TEST_SUITE_P(Cases, ScalerTest,
                         ::testing::Values(ScalerCase{1080, 1920, 1080, 1920, M::MatchWidthOrHeight, 0, 1},
                                           ScalerCase{1080, 2340, 1080, 1920, M::MatchWidthOrHeight, 0, 1},
                                           ScalerCase{1080, 2340, 1080, 1920, M::MatchWidthOrHeight, 1, 2340.0f / 1920},
                                           ScalerCase{2160, 3840, 1080, 1920, M::MatchWidthOrHeight, 0.5f, 2},
                                           ScalerCase{1000, 500, 800, 600, M::MatchWidthOrHeight, 0.5f, 1.0206207f},
                                           ScalerCase{1000, 500, 800, 600, M::Expand, 0, 500.0f / 600},
                                           ScalerCase{1000, 500, 800, 600, M::Shrink, 0, 1.25f}));

TEST_F(RectTest, ScalerFollowsScreenChangesEveryFrameAndReleasesOnDisable) {
    Screen::SetSize(1080, 1920);
    auto* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({540, 960});
    EXPECT_NEAR(canvas->scaleFactor(), 2, 1e-5);
    Screen::SetSize(540, 960);
    // A new screen size reaches the canvas with the next frame, unlike a scaler setter, which
    // takes effect at once.
    env.Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 540, 1e-3);
    scaler->set_enabled(false);
    Screen::SetSize(1080, 1920);
    env.Frames(1);
    // With the scaler running, this screen would give factor 2 and a width of 540. Disabled, it
    // leaves the factor at 1, while the canvas itself goes on following the screen and becomes
    // 1080 wide.
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080, 1e-3);
}

TEST_F(RectTest, ScalerOnANestedCanvasLeavesItAlone) {
    auto* rootGo = GameObject::Create("Root");
    rootGo->AddComponent<Canvas>();
    auto* nestedGo = GameObject::Create("Nested", rootGo->transform());
    auto* nested = nestedGo->AddComponent<Canvas>();
    auto* scaler = nestedGo->AddComponent<CanvasScaler>();
    // The factor of 3 has no effect because the scaler's canvas is not a root; the nested canvas
    // reports the root's factor of 1.
    scaler->set_scaleFactor(3);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), rootGo->GetComponent<Canvas>());
    EXPECT_EQ(nested->scaleFactor(), 1);
}

TEST_F(RectTest, NestedCanvasSortingComesFromTheRootUnlessOverridden) {
    auto* rootGo = GameObject::Create("Root");
    auto* root = rootGo->AddComponent<Canvas>();
    root->set_sortingOrder(5);
    auto* nested = GameObject::Create("Nested", rootGo->transform())->AddComponent<Canvas>();
    nested->set_sortingOrder(9);
    // The nested canvas keeps its own 9 but reports the root's 5 until overrideSorting is set.
    // Setting the flag later brings the stored 9 back without assigning it again.
    EXPECT_EQ(nested->sortingOrder(), 5);
    nested->overrideSorting = true;
    EXPECT_EQ(nested->sortingOrder(), 9);

    auto* other = GameObject::Create("Other")->AddComponent<Canvas>();
    other->set_sortingOrder(-1);
    // Render order ranks canvases by sorting order, not by creation, so the later one at -1 comes
    // first. A nested canvas shares its root's rank, even with its own sorting.
    EXPECT_EQ(other->renderOrder(), 0);
    EXPECT_EQ(root->renderOrder(), 1);
    EXPECT_EQ(nested->renderOrder(), 1);
}

// ---------------------------------------------------------------- cameras

TEST_F(RectTest, PerspectiveAndOrthographicConversionsRoundTrip) {
    Screen::SetSize(1000, 1000);
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 90;
    // The z of a screen point is the distance in front of the camera, here from -10 to 0.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {500, 500, 10});
    // With a 90 degree view, half the height at distance 10 is 10 * tan(45) = 10 units over 500
    // pixels. So x = 10 falls on the right edge and y = -5 on 500 - 250 = 250.
    ExpectNear(cam->WorldToScreenPoint({10, -5, 0}), {1000, 250, 10});
    ExpectNear(cam->ScreenToWorldPoint({1000, 250, 10}), {10, -5, 0});
    Ray r = cam->ScreenPointToRay({750, 500, 0});
    // Rays start on the near plane, not at the camera's position, so the near distance is taken
    // off below as well.
    EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane, 1e-4);
    // The ray is slanted, so the depth still to cover is divided by direction.z to get the length
    // along it. Screen x 750 is halfway to the right edge, which is x = 5 at this depth.
    Vector3 hit = r.GetPoint((10 - cam->nearClipPlane) / r.direction.z);
    ExpectNear(hit, {5, 0, 0});

    cam->orthographic = true;
    cam->orthographicSize = 5;
    // In orthographic mode position on the screen does not depend on depth: (5, 5) is the upper
    // right corner, and z only shows up as the distance, 3 + 10 = 13.
    ExpectNear(cam->WorldToScreenPoint({5, 5, 3}), {1000, 1000, 13});
    ExpectNear(cam->ScreenToWorldPoint({0, 500, 10}), {-5, 0, 0});
    Ray o = cam->ScreenPointToRay({0, 0, 0});
    ExpectNear(o.direction, {0, 0, 1});
    // Orthographic rays run parallel and differ in their origin; pixel (0, 0) starts from the
    // lower left corner of the view.
    ExpectNear(o.origin, {-5, -5, -10 + cam->nearClipPlane});

    // A camera turned to look along -x, in a viewport on the screen's right half.
    camGo->transform()->set_position({0, 0, 0});
    camGo->transform()->set_eulerAngles({0, -90, 0});
    cam->orthographic = false;
    cam->rect = {0.5f, 0, 0.5f, 1};
    Vector3 s = cam->WorldToScreenPoint({-10, 0, 0});
    // The viewport covers pixels 500 to 1000, so a point straight ahead lands on its centre, 750,
    // not on the screen's centre.
    ExpectNear(s, {750, 500, 10});
    EXPECT_EQ(cam->pixelWidth(), 500);
}

TEST_F(RectTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* bGo = GameObject::Create("B");
    // The untagged camera is created first, so being first is not enough to become the main one.
    bGo->set_tag("MainCamera");
    auto* b = bGo->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    b->set_enabled(false);
    // There is no fallback to the untagged camera, so callers have to expect null. Disabled
    // cameras also drop out of allCameras.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
}

TEST_F(RectTest, ScreenPointsToLocalPointsOnOverlayAndCameraCanvases) {
    Screen::SetSize(800, 600);
    auto* canvasGo = GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    // At factor 2 the child's offset of 20 units is 40 pixels from the screen centre (400, 300),
    // which puts its centre at (440, 300).
    canvas->set_scaleFactor(2);
    auto* child = GameObject::Create("Button", canvasGo->transform())->AddComponent<RectTransform>();
    child->set_sizeDelta({100, 50});
    child->set_anchoredPosition({20, 0});

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {440, 300}, nullptr, local));
    ExpectNear2(local, {0, 0});
    // The point is (100, 50) pixels from the child's centre. Divided by the factor this is (50,
    // 25), the upper right corner in the child's own units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {540, 350}, nullptr, local));
    ExpectNear2(local, {50, 25});
    // Half the width is 50 units or 100 pixels, so the child spans x from 340 to 540; 539 is
    // inside and 541 outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {539, 349}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {541, 300}, nullptr));
    ExpectNear2(RectTransformUtility::WorldToScreenPoint(nullptr, child->position()), {440, 300});

    // The same layout on a camera canvas maps the same screen points.
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->set_position({0, 0, -50});
    auto* cam = camGo->AddComponent<Camera>();
    // The mode and the camera together place the canvas in front of that camera, and the layout is
    // expected to be ready without a frame in between. From here the camera must be passed to the
    // conversions, where the overlay canvas took null.
    canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    canvas->set_worldCamera(cam);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {540, 350}, cam, local));
    ExpectNear2(local, {50, 25}, 1e-2f);
    ExpectNear2(RectTransformUtility::WorldToScreenPoint(cam, child->position()), {440, 300}, 1e-2f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(child, {400, 290}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(child, {330, 300}, cam));

    // A rectangle seen edge-on is never hit.
    child->set_localEulerAngles({0, 90, 0});
    // With a null camera the ray runs along z. Turned 90 degrees about y, the rectangle's plane
    // contains that direction, so there is no single crossing point and the call returns false.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, {440, 300}, nullptr, local));
}

}  // namespace

namespace {

// Filled from inside the callbacks, so it shows their order as well as the sizes seen at that
// moment.
std::vector<std::string> g_resized;

// Writes its object's name and height on each call, cut to a whole number. It has to sit on an
// object with a RectTransform, since the height is read without a null check.
class SizeWatcher : public MonoBehaviour, public IRectTransformDimensionsChange {
    GLYPH_OBJECT(SizeWatcher, MonoBehaviour)
public:
    float grow = 0;  // > 0: makes its parent this much taller than itself, from inside the callback
    void OnRectTransformDimensionsChange() override {
        auto* rt = dynamic_cast<RectTransform*>(transform());
        g_resized.push_back(name() + " " + std::to_string(static_cast<int>(rt->rect().height)));
        // Setting the parent's size here starts a second round of notifications while the first is
        // still running. The entry is logged before that, so a child's line comes ahead of its
        // parent's.
        if (grow > 0)
            if (auto* p = dynamic_cast<RectTransform*>(rt->parent())) p->set_sizeDelta({p->sizeDelta().x, rt->rect().height + grow});
    }
};

TEST_F(RectTest, SizeChangesReachTheResizedObjectsOnceTheChangeIsComplete) {
    g_resized.clear();
    auto* outer = MakeRect("Outer");
    outer->gameObject()->AddComponent<SizeWatcher>();
    auto* parent = MakeRect("Parent", outer);
    parent->gameObject()->AddComponent<SizeWatcher>();
    auto* child = MakeRect("Child", parent);
    child->set_anchorMin({0, 0});
    child->set_anchorMax({1, 1});
    child->gameObject()->AddComponent<SizeWatcher>();
    auto* fixed = MakeRect("Fixed", parent);
    fixed->gameObject()->AddComponent<SizeWatcher>();
    // Building the hierarchy may already have reported sizes, so the log starts empty for the
    // change under test.
    g_resized.clear();

    parent->set_sizeDelta({100, 300});
    // Child is stretched and keeps its default delta of 100, hence 300 + 100 = 400. Fixed has both
    // anchors at one point, so its size does not depend on the parent and it is not called; nor is
    // Outer, above the change.
    EXPECT_EQ(g_resized, (std::vector<std::string>{"Parent 300", "Child 400"}));
    g_resized.clear();
    parent->set_anchoredPosition({5, 5});  // moves, keeps its size
    child->set_pivot({0, 0});
    EXPECT_TRUE(g_resized.empty());

    // A watcher that sizes its parent from the callback (a parent following its child's height).
    g_resized.clear();
    fixed->gameObject()->GetComponent<SizeWatcher>()->grow = 20;
    fixed->set_sizeDelta({50, 80});
    // Fixed reports 80 and sets its parent to 80 + 20 = 100, which in turn makes Child 100 + 100 =
    // 200. The chain ends there because Fixed does not grow with its parent; a stretched rectangle
    // in its place would be resized by its own change.
    EXPECT_EQ(g_resized, (std::vector<std::string>{"Fixed 80", "Parent 100", "Child 200"}));
    EXPECT_EQ(parent->rect().height, 100);
}

}  // namespace
