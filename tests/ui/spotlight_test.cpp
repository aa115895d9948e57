// The tutorial spotlights: hole centres and sizes written into the overlay's material, in canvas
// units, on a 1080 x 1920 overlay canvas whose local origin is the screen centre.
#include <cmath>

#include "engine/Engine.h"
#include "ui/CircleGuidanceController.h"
#include "ui/EventPermeate.h"
#include "guidance_world.h"

using namespace guidetest;

namespace {

// Distance from the target centre (100, 200) to the farthest canvas corner (-540, -960).
const float kFarCorner = std::sqrt(640.0f * 640.0f + 1160.0f * 1160.0f);

class SpotlightTest : public GuidanceWorld {
protected:
    void SetUp() override {
        GuidanceWorld::SetUp();
        Screen::SetSize(1080, 1920);
    }
    // The mask image (with a hole material) and a 100 x 100 target centred at (100, 200).
    void LoadLayer(const char* layer, const char* controller) {
        LoadCanvas(layer, Box("Target", 100, 200, 100, 100) + "," + Box("T2", -300, -400, 40, 20) + "," +
                              Box("T3", 0, 0, 60, 60) + "," + Box("T4", 300, 400, 80, 30) + "," +
                              Box("Mask", 0, 0, 1080, 1920, std::string(R"({"type": "EventPermeate"}, {"type": ")") + controller + "\"}"));
        Run(std::string(R"(
            CS.Engine.GameObject.Find("Mask"):GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Hole")
            ctl = CS.Engine.GameObject.Find("Mask"):GetComponent(typeof(CS.)") + controller + R"())
            target = CS.Engine.GameObject.Find("Target").transform
        )");
    }
    Material* mat() { return MaterialOf("Mask"); }
    GameObject* BlockerTarget() { return GameObject::Find("Mask")->GetComponent<Guidence::EventPermeate>()->target(); }
};

TEST_F(SpotlightTest, CircleOpensOnTheWholeCanvasAndShrinksOntoTheTarget) {
    LoadLayer("NormalLayer", "CircleGuidanceController");
    Run("ctl:SetMaskMargin(10) ctl:SetTarget(target)");
    ASSERT_NE(mat(), nullptr);
    EXPECT_EQ(BlockerTarget(), GameObject::Find("Target"));
    Vector4 c = mat()->GetVector("_Center");
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, 200, 1e-3);
    EXPECT_NEAR(mat()->GetFloat("_Slider"), kFarCorner, 1e-2);

    // Out-quad from the open radius to half the diagonal plus the margin over 0.5 s.
    const float end = 50 * std::sqrt(2.0f) + 10;
    float elapsed = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        elapsed += 1.0f / 60.0f;
        float t = elapsed / 0.5f;
        float expected = kFarCorner + (end - kFarCorner) * t * (2 - t);
        EXPECT_NEAR(mat()->GetFloat("_Slider"), expected, 0.05f) << "frame " << frame;
    }
    // Called again mid-way: starts over from the farthest corner.
    Run("ctl:SetTarget(target)");
    EXPECT_NEAR(mat()->GetFloat("_Slider"), kFarCorner, 1e-2);
    Frames(40);
    EXPECT_FLOAT_EQ(mat()->GetFloat("_Slider"), end);
}

TEST_F(SpotlightTest, RectOpensAtOnceAndFitsOnShrink) {
    LoadLayer("TipsLayer", "RectGuidanceController");
    Run("ctl:SetTarget(target)");
    ASSERT_NE(mat(), nullptr);
    EXPECT_EQ(BlockerTarget(), GameObject::Find("Target"));
    for (const char* p : {"_Center1", "_Center2", "_Center3", "_Center4"}) EXPECT_NEAR(mat()->GetVector(p).x, 100, 1e-3) << p;
    // Corners 0 and 2 raise the half width, 1 and 3 the half height: the hole covers the canvas.
    EXPECT_NEAR(mat()->GetFloat("_SliderX"), kFarCorner, 1e-2);
    EXPECT_NEAR(mat()->GetFloat("_SliderY"), std::sqrt(440.0f * 440.0f + 1160.0f * 1160.0f), 1e-2);
    Run("ctl:StartShrinkAnimation()");
    EXPECT_FLOAT_EQ(mat()->GetFloat("_SliderX"), 50);
    EXPECT_FLOAT_EQ(mat()->GetFloat("_SliderY"), 50);

    // Four holes: their centres in order, the first one's size now, the fourth one's after the shrink.
    Run(R"(
        local f = function(n) return CS.Engine.GameObject.Find(n).transform end
        ctl:Set4Target(f("Target"), f("T2"), f("T3"), f("T4"))
    )");
    EXPECT_NEAR(mat()->GetVector("_Center2").x, -300, 1e-3);
    EXPECT_NEAR(mat()->GetVector("_Center4").y, 400, 1e-3);
    EXPECT_FLOAT_EQ(mat()->GetFloat("_SliderX"), 50);
    Run("ctl:StartShrinkAnimation()");
    EXPECT_FLOAT_EQ(mat()->GetFloat("_SliderX"), 40);
    EXPECT_FLOAT_EQ(mat()->GetFloat("_SliderY"), 15);
    EXPECT_EQ(BlockerTarget(), GameObject::Find("Target"));
}

TEST_F(SpotlightTest, MissingSceneContractPartsWarnAndChangeNothing) {
    // The controllers' canvas is named "NormalLayer" / "TipsLayer"; here it is not.
    LoadLayer("OtherLayer", "CircleGuidanceController");
    Run("ctl:SetTarget(target)");
    Run("ctl:SetTarget(nil)");
    Run(R"(
        local rect = CS.Engine.GameObject.Find("Mask"):AddComponent(typeof(CS.RectGuidanceController))
        rect:SetTarget(target)
        rect:Set4Target(target, target, target, nil)
        rect:StartShrinkAnimation()
    )");
    EXPECT_FALSE(mat()->HasProperty("_Center"));
    EXPECT_FALSE(mat()->HasProperty("_Center1"));
    EXPECT_GE(logs.count(LogType::Warning, "NormalLayer"), 1);
    EXPECT_GE(logs.count(LogType::Warning, "TipsLayer"), 1);
    // The right canvas but an image without a material of its own.
    Object::DestroyImmediate(GameObject::Find("OtherLayer"));
    LoadCanvas("NormalLayer", Box("Target", 0, 0, 10, 10) + "," + Box("Mask", 0, 0, 1080, 1920, R"({"type": "CircleGuidanceController"})"));
    Run(R"(CS.Engine.GameObject.Find("Mask"):GetComponent(typeof(CS.CircleGuidanceController)):SetTarget(CS.Engine.GameObject.Find("Target").transform))");
    EXPECT_GE(logs.count(LogType::Warning, "material"), 1);
    Frames(40);
}

TEST_F(SpotlightTest, GuideMaskHolesNeedTheTaggedObjectsAndPositiveSizes) {
    Load(R"({"name": "GuiCamera", "tag": "GuiCamera"})");
    Load(R"({"name": "GuiRoot", "tag": "GuiRoot"})");
    // The mask image carries its material from the start: the mask takes it when it wakes.
    LoadCanvas("Guide", Box("Finger", 100, 50, 40, 40, "", Box("Tip", 20, 0, 40, 40)) + "," + Box("Mask", 0, 0, 1080, 1920));
    Run(R"(
        local go = CS.Engine.GameObject.Find("Mask")
        go:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Mask")
        go:SetActive(false)
        mask = go:AddComponent(typeof(CS.GuideMask))
        go:SetActive(true)
        mask:SetCircleHole(CS.Engine.Vector2(10, 20), 40)
    )");
    Material* m = MaterialOf("Mask");
    EXPECT_TRUE(m->IsKeywordEnabled("_ROUNDMODE_ROUND"));
    EXPECT_FALSE(m->IsKeywordEnabled("_ROUNDMODE_ELLIPSE"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Radius"), 40);
    EXPECT_FLOAT_EQ(m->GetVector("_Center").y, 20);
    // Non-positive sizes change nothing, keyword included.
    Run("mask:SetRectHole(CS.Engine.Vector2(1, 2), 30, 0) mask:SetCircleHole(CS.Engine.Vector2(1, 2), 0)");
    EXPECT_TRUE(m->IsKeywordEnabled("_ROUNDMODE_ROUND"));
    EXPECT_FLOAT_EQ(m->GetVector("_Center").x, 10);
    // Around a node: the centre of the bounding box of the node and its descendants, in the mask's
    // local space (finger spans 80..120, its tip 100..140: centre x 110).
    Run("mask:SetRectTarget(CS.Engine.GameObject.Find('Finger').transform, 30, 20)");
    EXPECT_TRUE(m->IsKeywordEnabled("_ROUNDMODE_ELLIPSE"));
    EXPECT_FALSE(m->IsKeywordEnabled("_ROUNDMODE_ROUND"));
    EXPECT_NEAR(m->GetVector("_Center").x, 110, 1e-3);
    EXPECT_NEAR(m->GetVector("_Center").y, 50, 1e-3);
    EXPECT_FLOAT_EQ(m->GetFloat("_Width"), 30);
    EXPECT_FLOAT_EQ(m->GetFloat("_Height"), 20);
    Run("mask:SetCenterFollowTarget(CS.Engine.GameObject.Find('Tip').transform) mask:SetCircleTarget(nil, 5)");
    EXPECT_NEAR(m->GetVector("_Center").x, 120, 1e-3);
    EXPECT_TRUE(m->IsKeywordEnabled("_ROUNDMODE_ELLIPSE"));
}

TEST_F(SpotlightTest, GuideMaskWithoutTheTaggedObjectsIgnoresHoles) {
    LoadCanvas("Guide", Box("Mask", 0, 0, 1080, 1920));
    Run(R"(
        local go = CS.Engine.GameObject.Find("Mask")
        go:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Mask")
        local mask = go:AddComponent(typeof(CS.GuideMask))
        mask:SetCircleHole(CS.Engine.Vector2(10, 20), 40)
    )");
    EXPECT_FALSE(MaterialOf("Mask")->HasProperty("_Radius"));
}

TEST_F(SpotlightTest, GuideClosesFrom200AndFollowsItsParent) {
    LoadCanvas("Guide", Box("Anchor", 100, 50, 10, 10, "", Box("Spot", 0, 0, 1080, 1920)));
    Run(R"(
        local go = CS.Engine.GameObject.Find("Spot")
        go:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Spot")
        go:SetActive(false)
        guide = go:AddComponent(typeof(CS.Guide))
        guide.canvas1 = CS.Engine.GameObject.Find("Guide")
        go:SetActive(true)
        guide:SetDiameter(100)
        guide:Play()
    )");
    Material* m = MaterialOf("Spot");
    Frames(1);
    float first = m->GetFloat("_Silder");
    EXPECT_LT(first, 200);
    EXPECT_GT(first, 100);
    // The hole follows the anchor's screen point, in canvas units.
    EXPECT_NEAR(m->GetVector("_Center").x, 100, 1e-3);
    EXPECT_NEAR(m->GetVector("_Center").y, 50, 1e-3);
    Run("guide:Stop()");
    EXPECT_FLOAT_EQ(m->GetFloat("_Silder"), 2000);
    Frames(1);
    EXPECT_LT(m->GetFloat("_Silder"), first);  // the running animation overwrites the stop
    Frames(300);
    float settled = m->GetFloat("_Silder");
    EXPECT_NEAR(settled, 100, 1e-2);
    Run("guide:Stop()");
    Frames(5);
    EXPECT_FLOAT_EQ(m->GetFloat("_Silder"), 2000);  // idle: the stop stays
    Run("guide:SetCenter(7, 8)");
    EXPECT_FLOAT_EQ(m->GetVector("_Center").x, 7);
}

}  // namespace
