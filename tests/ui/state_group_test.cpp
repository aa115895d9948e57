// State groups switched from the scripts: UI states and tutorial steps authored in data.
#include "engine/Material.h"
#include "engine/Particles.h"
#include "guidance_world.h"

using namespace guidetest;

namespace {

class StateGroupTest : public GuidanceWorld {
protected:
    // Two boxes A and B and a group over them with the given flags and states (JSON).
    void LoadGroup(const std::string& type, const std::string& flags, const std::string& states, const std::string& extra = "") {
        std::string group = R"({"type": ")" + type + R"(", "fields": {)" + flags + R"(, "GoList": [
                {"gameObject": {"ref": "A"}, "image": {"ref": "A", "component": "Image"}},
                {"gameObject": {"ref": "B"}}], "allState": )" + states + "}}";
        LoadCanvas("Group", Box("A", 0, 0, 10, 10) + "," + Box("B", 50, 0, 10, 10) + extra, ", " + group);
        Run("group = CS.Engine.GameObject.Find('Group'):GetComponent(typeof(CS." + type + "))");
        objects_ = {{"A", GameObject::Find("A")}, {"B", GameObject::Find("B")}};
    }
    // By name, also once inactive (where Find no longer sees them).
    GameObject* Obj(const std::string& n) { return objects_.at(n); }
    Vector3 LocalPos(const char* n) { return Obj(n)->transform()->localPosition(); }
    bool Active(const char* n) { return Obj(n)->activeSelf(); }
    std::map<std::string, GameObject*> objects_;
};

const char* kTwoStates = R"([
    {"stateDesc": "off", "PropList": [{"active": false, "pos": [1, 2, 0]}, {"active": true, "pos": [3, 4, 0], "scale": [2, 2, 2]}]},
    {"stateDesc": "on", "PropList": [{"active": true, "pos": [5, 6, 0], "anchorsPosition3d": [9, 9, 0]}, {"active": true, "pos": [7, 8, 0]}]}])";

TEST_F(StateGroupTest, SwitchesActivityPositionAndScalePerState) {
    LoadGroup("StateGroup", R"("m_bActiveProp": true, "m_bPosProp": true, "m_bAnchorsPostionProp": true, "m_bScaleProp": true)", kTwoStates);
    Run("group:SetState(0)");
    // An object switched off is left otherwise alone.
    EXPECT_FALSE(Active("A"));
    EXPECT_EQ(LocalPos("A"), (Vector3{0, 0, 0}));
    EXPECT_EQ(LocalPos("B"), (Vector3{3, 4, 0}));
    EXPECT_EQ(Obj("B")->transform()->localScale(), (Vector3{2, 2, 2}));
    Run("group:SetState(1)");
    EXPECT_TRUE(Active("A"));
    // Position wins over the anchored position.
    EXPECT_EQ(LocalPos("A"), (Vector3{5, 6, 0}));
    EXPECT_EQ(LocalPos("B"), (Vector3{7, 8, 0}));
    EXPECT_EQ(Obj("B")->transform()->localScale(), (Vector3{1, 1, 1}));
    // The authored state number is the scripts' own.
    Run("note(group.m_state, #group.allState, group.allState[2].stateDesc)");
    EXPECT_EQ(Take(), (Strings{"0 2 on"}));
}

TEST_F(StateGroupTest, BadIndicesRaiseCatchableErrorsAfterTheObjectsBefore) {
    LoadGroup("StateGroup", R"("m_bPosProp": true)", R"([
        {"PropList": [{"pos": [1, 1, 0]}, {"pos": [2, 2, 0]}]},
        {"PropList": [{"pos": [9, 9, 0]}]}])");
    Run(R"(
        local ok, err = pcall(function() group:SetState(2) end)
        note(ok, string.find(tostring(err), "out of range") ~= nil)
        ok, err = pcall(function() group:SetState(1) end)
        note(ok, string.find(tostring(err), "out of range") ~= nil)
    )");
    EXPECT_EQ(Take(), (Strings{"false true", "false true"}));
    EXPECT_EQ(LocalPos("A"), (Vector3{9, 9, 0}));  // changed before the short prop list ran out
    EXPECT_EQ(LocalPos("B"), (Vector3{50, 0, 0}));
}

TEST_F(StateGroupTest, WithoutTheActiveFlagActivityIsLeftAloneAndEmptyGroupsDoNothing) {
    LoadGroup("StateGroup", R"("m_bPosProp": true)", kTwoStates);
    Run("group:SetState(0)");
    EXPECT_TRUE(Active("A"));
    EXPECT_EQ(LocalPos("A"), (Vector3{1, 2, 0}));
    // States replaced by the scripts: none at all, then one made in Lua.
    Run(R"(
        group.allState = {}
        group:SetState(5)
        local prop = CS.UIBaseItemProp()
        prop.pos = CS.Engine.Vector3(4, 4, 0)
        local state = CS.UIState()
        state.PropList = {prop, prop}
        group.allState = {state}
        group:SetState(0)
    )");
    EXPECT_EQ(LocalPos("B"), (Vector3{4, 4, 0}));
}

// Tutorial steps: A is the finger, B carries the hole mask.
class GuideStepTest : public StateGroupTest {
protected:
    void SetUp() override {
        StateGroupTest::SetUp();
        Load(R"({"name": "GuiCamera", "tag": "GuiCamera"})");
        Load(R"({"name": "GuiRoot", "tag": "GuiRoot"})");
    }
    void LoadSteps(const std::string& steps) {
        LoadGroup("GuideStateGroup", R"("m_bPosProp": true)", steps);
        Run(R"(
            local b = CS.Engine.GameObject.Find("B")
            b:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Mask")
            b:AddComponent(typeof(CS.GuideMask))
        )");
    }
    Material* mask() { return MaterialOf("B"); }
};

TEST_F(GuideStepTest, FingerAnchorsArePinnedAndTheHoleFollowsTheFinger) {
    LoadSteps(R"([
        {"PropList": [{"isFinger": true, "horFingerAnchor": 3, "verFingerAnchor": -1, "pos": [20, 30, 0]},
                      {"isMask": true, "isCircle": true, "radiusOrWidth": 45, "pos": [99, 99, 0]}]},
        {"PropList": [{"isFinger": true, "horFingerAnchor": 0, "verFingerAnchor": 0, "pos": [0, 0, 0]},
                      {"isMask": true, "isCircle": false, "radiusOrWidth": 0, "hegiht": 10}]},
        {"PropList": [{"pos": [0, 0, 0]}, {"isMask": true, "isCircle": false, "centerPos": [5, 6], "radiusOrWidth": 30, "hegiht": 12}]}])");
    Run("group:SetState(0)");
    auto* finger = dynamic_cast<RectTransform*>(GameObject::Find("A")->transform());
    EXPECT_EQ(finger->anchorMin(), (Vector2{1, 0}));
    EXPECT_EQ(finger->anchorMax(), (Vector2{1, 0}));
    // The mask object gets nothing but the hole; the hole is centred on the finger, in the mask's space.
    EXPECT_EQ(LocalPos("B"), (Vector3{50, 0, 0}));
    Vector3 fingerInMask = GameObject::Find("B")->transform()->InverseTransformPoint(finger->position());
    EXPECT_NEAR(mask()->GetVector("_Center").x, fingerInMask.x, 1e-3);
    EXPECT_NEAR(mask()->GetVector("_Center").y, fingerInMask.y, 1e-3);
    EXPECT_FLOAT_EQ(mask()->GetFloat("_Radius"), 45);
    EXPECT_TRUE(mask()->IsKeywordEnabled("_ROUNDMODE_ROUND"));

    // A rectangle of width 0 around the finger leaves the hole as it was.
    Run("group:SetState(1)");
    EXPECT_EQ(finger->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_TRUE(mask()->IsKeywordEnabled("_ROUNDMODE_ROUND"));
    EXPECT_FALSE(mask()->HasProperty("_Width"));

    // Without a finger the hole goes to the authored point.
    Run("group:SetState(2)");
    EXPECT_TRUE(mask()->IsKeywordEnabled("_ROUNDMODE_ELLIPSE"));
    EXPECT_FLOAT_EQ(mask()->GetVector("_Center").x, 5);
    EXPECT_FLOAT_EQ(mask()->GetFloat("_Width"), 30);
    EXPECT_FLOAT_EQ(mask()->GetFloat("_Height"), 12);
}

TEST_F(GuideStepTest, AFingerOutsideTheUiAndAMaskWithoutGuideMaskChangeNoHole) {
    LoadSteps(R"([{"PropList": [{"isFinger": true, "pos": [0, 0, 0]}, {"isMask": true, "centerPos": [5, 6], "radiusOrWidth": 30}]}])");
    // The finger is a plain object: the finger step is skipped and the hole goes to the point.
    Run(R"(
        local plain = CS.Engine.GameObject("Plain")
        local list = group.GoList
        list[1].gameObject = plain
        group.GoList = list
        group:SetState(0)
    )");
    EXPECT_FLOAT_EQ(mask()->GetVector("_Center").x, 5);
    EXPECT_FLOAT_EQ(mask()->GetFloat("_Radius"), 30);
    // A mask object without a GuideMask: no hole changes.
    Run(R"(
        local list = group.GoList
        list[2].gameObject = CS.Engine.GameObject.Find("A")
        group.GoList = list
        local finger, hole = CS.GuideBaseItemProp(), CS.GuideBaseItemProp()
        hole.isMask = true
        hole.centerPos = CS.Engine.Vector2(70, 70)
        hole.radiusOrWidth = 30
        local step = CS.GuideState()
        step.PropList = {finger, hole}
        group.allState = {step}
        group:SetState(0)
    )");
    EXPECT_FLOAT_EQ(mask()->GetVector("_Center").x, 5);
}

// Activating an object runs its scripts, which may destroy that object, the group or the group's
// object, or replace the lists the pass walks (the state list, the object list, the step holding
// the mask): the pass goes on with the lists it began with and never touches what was destroyed.
TEST_F(GuideStepTest, ScriptsRunByAnActivationMayDestroyOrReplaceWhatThePassWalks) {
    modules["Hook"] = R"(
        local Hook = {}
        Hook.__index = Hook
        function Hook.New() return setmetatable({}, Hook) end
        function Hook:OnEnable() if onEnable then onEnable(self) end end
        return Hook)";
    struct Row {
        const char* onEnable;
        bool bChanged;  // B got its state's look (UI group: position; tutorial step: the hole)
    } rows[] = {
        {"CS.Engine.Object.DestroyImmediate(self.transform.gameObject)", true},
        {"CS.Engine.Object.DestroyImmediate(group)", false},
        {"CS.Engine.Object.DestroyImmediate(group.gameObject)", false},
        {"group.allState = {} group.GoList = {}", true},
        {"local s = group.allState s[1].PropList = {} group.allState = s", true},
    };
    for (const char* type : {"StateGroup", "GuideStateGroup"}) {
        const bool guide = std::string(type) == "GuideStateGroup";
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(type) + ": " + row.onEnable);
            std::string a = Box("A", 0, 0, 10, 10, R"({"type": "LuaBehaviour", "fields": {"m_kLuaFileName": "Hook"}})");
            a.insert(1, R"("active": false, )");
            const char* bProp = guide ? R"({"active": true, "isMask": true, "centerPos": [5, 6], "radiusOrWidth": 30})"
                                      : R"({"active": true, "pos": [7, 8, 0]})";
            LoadCanvas("Group", a + "," + Box("B", 50, 0, 10, 10),
                       std::string(R"(, {"type": ")") + type + R"(", "fields": {"m_bActiveProp": true, "m_bPosProp": true,
                           "GoList": [{"gameObject": {"ref": "A"}}, {"gameObject": {"ref": "B"}, "image": {"ref": "B", "component": "Image"}}],
                           "allState": [{"PropList": [{"active": true, "pos": [1, 1, 0]}, )" + bProp + "]}]}}");
            Handle<GameObject> b(GameObject::Find("B"));
            Run(std::string("group = CS.Engine.GameObject.Find('Group'):GetComponent(typeof(CS.") + type + "))");
            if (guide)
                Run(R"(
                    local b = CS.Engine.GameObject.Find("B")
                    b:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material("Guide/Mask")
                    b:AddComponent(typeof(CS.GuideMask)))");
            Run(std::string("function onEnable(self) onEnable = nil ") + row.onEnable + " end group:SetState(0)");
            if (b) {
                if (guide) {
                    EXPECT_EQ(mask()->HasProperty("_Center"), row.bChanged);
                    if (row.bChanged) {
                        EXPECT_FLOAT_EQ(mask()->GetFloat("_Radius"), 30);
                    }
                } else {
                    EXPECT_EQ(b->transform()->localPosition(), row.bChanged ? Vector3(7, 8, 0) : Vector3(50, 0, 0));
                }
            } else {
                EXPECT_FALSE(row.bChanged);
            }
            if (GameObject* g = GameObject::Find("Group")) Object::DestroyImmediate(g);
            Run("group = nil onEnable = nil");
        }
    }
}

// Particle colour states: start colour, colour over lifetime and trail per state; the effect restarts.
TEST_F(StateGroupTest, ParticleColorStatesRestartTheEffects) {
    LoadCanvas("Fx", R"({"name": "Spark", "components": [{"type": "ParticleSystem"}, {"type": "TrailRenderer"}]},
                       {"name": "Smoke", "components": [{"type": "ParticleSystem"}]})",
               R"(, {"type": "ParticleColorState", "fields": {"GoList": [{"gameObject": {"ref": "Spark"}}, {"gameObject": {"ref": "Smoke"}}],
                    "allState": [{"stateDesc": "red", "dic": {"title": "hot"},
                                  "PropList": [{"startColor": [1, 0, 0, 1], "lifeColor": [0, 1, 0, 1]}, {"startColor": [0, 0, 1, 1]}]}]}})");
    auto* spark = GameObject::Find("Spark")->GetComponent<ParticleSystem>();
    spark->set_time(3);
    int plays = spark->playCount();
    Run(R"(
        local function fails(f) local ok, err = pcall(f) return not ok and tostring(err) or "no error" end
        local fx = CS.Engine.GameObject.Find("Fx"):GetComponent(typeof(CS.ParticleColorState))
        fx:SetState(0)
        note(fx.curDic.title, fails(function() fx:SetState(1) end):find("out of range") ~= nil)
        CS.Engine.Object.DestroyImmediate(CS.Engine.GameObject.Find("Smoke"):GetComponent(typeof(CS.Engine.ParticleSystem)))
        note(fails(function() fx:SetState(0) end):find("has no particle system") ~= nil)
    )");
    EXPECT_EQ(Take(), (Strings{"hot true", "true"}));
    EXPECT_EQ(spark->main.startColor.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(spark->colorOverLifetime.color.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(spark->time(), 0);
    EXPECT_GT(spark->playCount(), plays);
    EXPECT_EQ(GameObject::Find("Smoke")->GetComponent<ParticleSystem>(), nullptr);
}

}  // namespace
