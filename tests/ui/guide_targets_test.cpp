// Tutorial targets by id and the click-through blocker, driven from the scripts on a scene from data.
#include "ui/EventPermeate.h"
#include "ui/GuideTargetManager.h"
#include "guidance_world.h"

using namespace guidetest;

namespace {

class GuideTargetsTest : public GuidanceWorld {
protected:
    void SetUp() override {
        GuidanceWorld::SetUp();
        Guidence::GuideTargetManager::instance()->TargetRectTransDic.clear();
    }
    // The canvas is centred at (500, 500) of the 1000 x 1000 screen: the target's own graphic spans
    // (200..400, 450..550), its label (250..350, 590..650), the other button (600..800, 450..550).
    void LoadStep(const std::string& canvas = "UI") {
        AddEventSystem();
        LoadCanvas(canvas,
                   Box("Target", -200, 0, 200, 100, R"({"type": "PointerRecorder"}, {"type": "GuideTargetMark", "fields": {"id": 12}})",
                       Box("Label", 0, 120, 100, 60)) +
                       "," + Box("Other", 200, 0, 200, 100, R"({"type": "PointerRecorder"})") + "," +
                       Box("Blocker", 0, 0, 1000, 1000, R"({"type": "EventPermeate"})"));
        Run(R"(
            blocker = CS.Engine.GameObject.Find("Blocker"):GetComponent(typeof(CS.Guidence.EventPermeate))
            local target = CS.Guidence.GuideTargetManager.instance:GetTargetByID(12)
            blocker:SetTarget(target.gameObject)
            onPointer = function(name) note("lua:" .. name) end
            blocker:OnPointerEvent("+", onPointer)
        )");
    }
};

TEST_F(GuideTargetsTest, OnlyTheTargetGetsPressesAndEveryReleaseIsReported) {
    LoadStep();
    Click(300, 500);
    EXPECT_EQ(Take(), (Strings{"Target:Down", "lua:PointerDown", "Target:Up", "lua:PointerUp", "Target:Click", "lua:PointerClick"}));
    // Another element, and the target's own child where the target's graphic is not under the
    // pointer: the press and click are swallowed, the release still reaches the target.
    Click(700, 500);
    EXPECT_EQ(Take(), (Strings{"Target:Up", "lua:PointerUp"}));
    Click(300, 620);
    EXPECT_EQ(Take(), (Strings{"Target:Up", "lua:PointerUp"}));
    // Without a subscriber the target still gets its events and nothing is reported.
    Run(R"(blocker:OnPointerEvent("-", onPointer))");
    Click(300, 500);
    EXPECT_EQ(Take(), (Strings{"Target:Down", "Target:Up", "Target:Click"}));
}

TEST_F(GuideTargetsTest, WithoutTargetPressesAreSwallowedAndReleasesReported) {
    LoadStep();
    Run("blocker:SetTarget(nil)");
    Click(300, 500);
    EXPECT_EQ(Take(), (Strings{"lua:PointerUp"}));
    // A destroyed target counts as none.
    Run("blocker:SetTarget(CS.Engine.GameObject.Find('Other')) CS.Engine.Object.DestroyImmediate(CS.Engine.GameObject.Find('Other'))");
    Click(300, 500);
    EXPECT_EQ(Take(), (Strings{"lua:PointerUp"}));
}

TEST_F(GuideTargetsTest, WithoutEventSystemTheBlockerSwallowsPresses) {
    LoadStep();
    Object::DestroyImmediate(GameObject::Find("EventSystem"));
    auto* blocker = GameObject::Find("Blocker")->GetComponent<Guidence::EventPermeate>();
    PointerEventData data(nullptr);
    data.position = {300, 500};
    blocker->OnPointerDown(&data);
    blocker->OnPointerClick(&data);
    blocker->OnPointerUp(&data);
    EXPECT_EQ(Take(), (Strings{"Target:Up", "lua:PointerUp"}));
}

// The usual end of a tutorial step: the target's click listener destroys the blocker. The blocker
// raises nothing more once it is destroyed.
TEST_F(GuideTargetsTest, ATargetListenerMayDestroyTheBlocker) {
    const Strings passed = {"Target:Down", "lua:PointerDown", "Target:Up", "lua:PointerUp", "Target:Click", "clicked"};
    const Strings direct = {"Target:Down", "Target:Up", "Target:Click", "clicked"};
    struct Row {
        const char* destroy;  // in the target's click listener
        Strings events;
        Strings next;  // of the next click
    } rows[] = {
        {"CS.Engine.Object.DestroyImmediate(blocker.gameObject)", passed, direct},
        // The overlay's image stays and swallows the next click.
        {"CS.Engine.Object.DestroyImmediate(blocker)", passed, {}},
        // Destroyed at the end of the frame: the click is still reported.
        {"CS.Engine.Object.Destroy(blocker.gameObject)", {"Target:Down", "lua:PointerDown", "Target:Up", "lua:PointerUp",
                                                          "Target:Click", "clicked", "lua:PointerClick"}, direct},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.destroy);
        LoadStep();
        Run(std::string(R"(
            local button = CS.Engine.GameObject.Find("Target"):AddComponent(typeof(CS.Engine.UI.Button))
            button.onClick:AddListener(function()
                note("clicked")
                if not blocker:IsNull() then )") + row.destroy + " end end)");
        Click(300, 500);
        EXPECT_EQ(Take(), row.events);
        Click(300, 500);
        EXPECT_EQ(Take(), row.next);
        Object::DestroyImmediate(GameObject::Find("UI"));
        Object::DestroyImmediate(GameObject::Find("EventSystem"));
    }
}

// A target that is the blocker's own object or one of its ancestors, or one that passes events
// back to the blocker, would get the event back without end: it is swallowed as without target.
TEST_F(GuideTargetsTest, EventsAreNeverPassedBackToTheBlocker) {
    const Strings swallowed = {"lua:PointerUp"};
    struct Row {
        const char* canvas;
        const char* code;
        Strings events;
    } rows[] = {
        {"UI", "blocker:SetTarget(blocker.gameObject)", swallowed},
        {"UI", "blocker:SetTarget(CS.Engine.GameObject.Find('UI'))", swallowed},
        // The spotlights given the overlay's own rectangle.
        {"NormalLayer", "blocker.gameObject:AddComponent(typeof(CS.CircleGuidanceController)):SetTarget(blocker.transform)", swallowed},
        {"TipsLayer",
         "blocker.gameObject:GetComponent(typeof(CS.Engine.UI.Image)).material = CS.Engine.Material('Guide/Hole') "
         "blocker.gameObject:AddComponent(typeof(CS.RectGuidanceController)):SetTarget(blocker.transform)",
         swallowed},
        // The target is a blocker too, whose target is the first one: what it passes back is dropped.
        {"UI", "CS.Engine.GameObject.Find('Target'):AddComponent(typeof(CS.Guidence.EventPermeate)):SetTarget(blocker.gameObject)",
         {"Target:Down", "lua:PointerDown", "Target:Up", "lua:PointerUp", "Target:Click", "lua:PointerClick"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        LoadStep(row.canvas);
        Run(row.code);
        if (row.events == swallowed) {  // the row did set the blocker's target to itself or above
            ASSERT_NE(GameObject::Find("Blocker")->GetComponent<Guidence::EventPermeate>()->target(), GameObject::Find("Target"));
        }
        Click(300, 500);
        EXPECT_EQ(Take(), row.events);
        Object::DestroyImmediate(GameObject::Find(row.canvas));
        Object::DestroyImmediate(GameObject::Find("EventSystem"));
    }
}

TEST_F(GuideTargetsTest, RegistryKeepsTheFirstMarkAndRemovesByTheMarksId) {
    LoadCanvas("UI", Box("A", 0, 0, 10, 10, R"({"type": "GuideTargetMark", "fields": {"id": 7}})") + "," +
                         Box("B", 0, 0, 10, 10, R"({"type": "GuideTargetMark", "fields": {"id": 7}})") + "," +
                         Box("C", 0, 0, 10, 10, R"({"type": "GuideTargetMark"})"));
    Run(R"(
        local mgr = CS.Guidence.GuideTargetManager.instance
        local mark = function(n) return CS.Engine.GameObject.Find(n):GetComponent(typeof(CS.Guidence.GuideTargetMark)) end
        note(mgr:GetTargetByID(7).gameObject.name, mgr:GetTargetRectTransDic().Count)
        mark("B"):RemoveInject()
        note(mgr:GetTargetByID(7), mark("A"):IsNull())
        -- a mark without id registers nothing until it is given one
        note(mark("C").id, mgr:GetTargetRectTransDic().Count)
        mark("C"):DynamicInject(5)
        note(mgr:GetTargetByID(5).gameObject.name, mgr.TargetRectTransDic:ContainsKey(5))
        mgr:RemoveId(5)
        mgr:RemoveId(99)
        note(mgr:GetTargetByID(5), mgr:GetTargetRectTransDic().Count)
    )");
    EXPECT_EQ(Take(), (Strings{"A 1", "nil false", "-1 0", "C true", "nil 0"}));
}

TEST_F(GuideTargetsTest, AScreenBuiltAgainRegistersItsElementUnderTheSameId) {
    LoadCanvas("Old", Box("First", 0, 0, 10, 10, R"({"type": "GuideTargetMark", "fields": {"id": 9}})"));
    Object::DestroyImmediate(GameObject::Find("Old"));
    LoadCanvas("New", Box("Second", 0, 0, 10, 10, R"({"type": "GuideTargetMark", "fields": {"id": 9}})"));
    Run("note(CS.Guidence.GuideTargetManager.instance:GetTargetByID(9).gameObject.name)");
    EXPECT_EQ(Take(), (Strings{"Second"}));
}

TEST_F(GuideTargetsTest, AMarkOutsideTheUiLogsAndRegistersNothing) {
    Load(R"({"name": "Plain", "components": [{"type": "GuideTargetMark", "fields": {"id": 3}}]})");
    EXPECT_EQ(logs.count(LogType::Error, "引导标记不是UI元素"), 1);
    Run("note(CS.Guidence.GuideTargetManager.instance:GetTargetByID(3))");
    EXPECT_EQ(Take(), (Strings{"nil"}));
}

}  // namespace
