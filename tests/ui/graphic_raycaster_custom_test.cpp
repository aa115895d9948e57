// The depth-ordered raycaster: hit depths lowered by 100 per whole unit of the canvas object's z.
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "ui/GraphicRaycasterCustom.h"
#include "guidance_world.h"

using namespace guidetest;

namespace {

// Checks the raycaster by calling Raycast directly on small canvases and reading the hits it
// returns. The fixture adds an event system and a camera at z = -10 to the script world;
// CameraCanvas then places a canvas by its plane distance, and Hits sends one pointer position
// through the raycaster. Canvases must be updated after they are built and before they are hit,
// since no frame runs here to do it.
class RaycasterCustomTest : public GuidanceWorld {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        // The base class must build the world first: the event system and the camera are objects
        // in it.
        GuidanceWorld::SetUp();
        AddEventSystem();
        auto* camGo = GameObject::Create("Cam");
        camGo->transform()->set_position({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
    }
    // A camera canvas at z = planeDistance - 10 with one 200 x 200 image at its centre.
    GraphicRaycasterCustom* CameraCanvas(float planeDistance) {
        auto* go = GameObject::Create("CamCanvas");
        auto* c = go->AddComponent<Canvas>();
        c->set_renderMode(RenderMode::ScreenSpaceCamera);
        c->set_worldCamera(cam);
        c->set_planeDistance(planeDistance);
        auto* rc = go->AddComponent<GraphicRaycasterCustom>();
        auto* img = GameObject::Create("Img", go->transform());
        img->AddComponent<RectTransform>()->set_sizeDelta({200, 200});
        img->AddComponent<Image>();
        Canvas::ForceUpdateCanvases();
        return rc;
    }
    // The default point is the centre of the 1000 x 1000 screen, where CameraCanvas puts its
    // image.
    std::vector<RaycastResult> Hits(GraphicRaycasterCustom* rc, Vector2 at = {500, 500}) {
        PointerEventData data(EventSystem::current());
        data.position = at;
        std::vector<RaycastResult> results;
        rc->Raycast(&data, results);
        return results;
    }
};

TEST_F(RaycasterCustomTest, DepthFollowsTheWholeUnitsOfTheCanvasZ) {
    struct Case { float planeDistance; float z; int offset; };
    // The canvas z is planeDistance - 10 and only its whole part counts: 12.9 gives z 2.9, so 2
    // units and -200; 10.5 gives 0.5, so no change; 9 gives -1, which raises the depth by 100.
    for (Case k : {Case{10, 0, 0}, Case{12.9f, 2.9f, -200}, Case{9, -1, 100}, Case{10.5f, 0.5f, 0}}) {
        GraphicRaycasterCustom* rc = CameraCanvas(k.planeDistance);
        ASSERT_NEAR(rc->transform()->position().z, k.z, 1e-4);
        auto hits = Hits(rc);
        ASSERT_EQ(hits.size(), 1u) << "z " << k.z;
        // The offset is measured against the depth the image itself reports, so the test does not
        // depend on how the canvas numbers its graphics.
        int own = GameObject::Find("Img")->GetComponent<Image>()->depth();
        EXPECT_EQ(hits[0].depth, own + k.offset) << "z " << k.z;
        EXPECT_GT(hits[0].distance, 0) << "z " << k.z;
        // Must be immediate: the next round creates another "Img", and Find by name could
        // otherwise return this one.
        Object::DestroyImmediate(rc->gameObject());
    }
}

TEST_F(RaycasterCustomTest, BlockingObjectsStopCameraCanvasHitsOnly) {
    // A box between the camera and the canvas (at z = 20).
    auto* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0, 0, 0});
    // One unit thick around z = 0, the box fills -0.5 to 0.5, between the camera at -10 and the
    // canvas at 20.
    wall->AddComponent<BoxCollider>()->size = {1000, 1000, 1};
    GraphicRaycasterCustom* rc = CameraCanvas(30);
    EXPECT_EQ(Hits(rc).size(), 1u);  // nothing blocks by default
    rc->blockingObjects = GraphicRaycaster::BlockingObjects::ThreeD;
    EXPECT_TRUE(Hits(rc).empty());
    // The wall is a 3D collider, so a check limited to 2D objects does not see it and the hit
    // returns.
    rc->blockingObjects = GraphicRaycaster::BlockingObjects::TwoD;
    EXPECT_EQ(Hits(rc).size(), 1u);

    // An overlay canvas never asks the physics: every distance is 0.
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>();
    auto* orc = overlay->AddComponent<GraphicRaycasterCustom>();
    // The wall is still in place and 3D blocking is included in All, so a hit here shows that the
    // overlay canvas ignores it.
    orc->blockingObjects = GraphicRaycaster::BlockingObjects::All;
    MakeImage("OverlayImg", overlay->transform(), 500, 500, 100, 100);
    Canvas::ForceUpdateCanvases();
    auto hits = Hits(orc);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].module.get(), orc);
}

TEST_F(RaycasterCustomTest, NoHitsOnAScreenWithoutWidthOrForSkippedGraphics) {
    auto* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>();
    auto* rc = overlay->AddComponent<GraphicRaycasterCustom>();
    auto* shown = MakeImage("Shown", overlay->transform(), 500, 500, 100, 100)->GetComponent<Image>();
    auto* off = MakeImage("NotATarget", overlay->transform(), 500, 500, 100, 100)->GetComponent<Image>();
    off->raycastTarget = false;
    Canvas::ForceUpdateCanvases();
    auto hits = Hits(rc);
    // Both images cover the point, so the single hit shows that the one with raycastTarget off was
    // skipped. It also proves that the empty results below come from the screen size.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), shown->gameObject());
    Screen::SetSize(0, 1000);
    EXPECT_TRUE(Hits(rc).empty());
    // Each side is set to zero on its own, because either one alone must be enough to give no
    // hits.
    Screen::SetSize(1000, 0);
    EXPECT_TRUE(Hits(rc).empty());
}

}  // namespace
