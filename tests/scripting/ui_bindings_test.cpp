// The engine UI and physics as scripts reach them.
#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "script_world.h"

using namespace scripttest;

namespace {

// Runs Lua snippets against the engine bindings and compares what they log with expected strings.
// Each test builds its objects in the script, passes the values under test to note(), then reads
// the log with Take(), which also empties it, so a second Take() sees only later entries. The
// strings keep Lua's number subtype: a float reads "2.0", an integer "4".
class UiBindingsTest : public ScriptWorld {};

TEST_F(UiBindingsTest, LayoutScalerAndConversionsFromScripts) {
    Run(R"(
        local UE = CS.Engine
        local canvasGo = UE.GameObject("Canvas")
        local canvas = canvasGo:AddComponent(typeof(UE.Canvas))
        local scaler = canvasGo:AddComponent(typeof(UE.UI.CanvasScaler))
        scaler.uiScaleMode = UE.UI.CanvasScaler.ScaleMode.ScaleWithScreenSize
        scaler.referenceResolution = UE.Vector2(500, 500)
        scaler.screenMatchMode = UE.UI.CanvasScaler.ScreenMatchMode.MatchWidthOrHeight
        scaler.matchWidthOrHeight = 1
        note("scale", canvas.scaleFactor, canvas.renderMode == UE.RenderMode.ScreenSpaceOverlay)
        local child = UE.GameObject("Child")
        child.transform:SetParent(canvasGo.transform, false)
        local rt = child:AddComponent(typeof(UE.RectTransform))
        rt.sizeDelta = UE.Vector2(100, 50)
        rt.anchoredPosition = UE.Vector2(10, 0)
        local corners = rt:GetWorldCorners()
        note("corners", #corners, corners[1].x, corners[3].y)
        local ok, lp = UE.RectTransformUtility.ScreenPointToLocalPointInRectangle(rt, UE.Vector2(520, 500), nil)
        note("local", ok, lp.x, lp.y)
        note("contains", UE.RectTransformUtility.RectangleContainsScreenPoint(rt, UE.Vector2(620, 500)))
        local grid = canvasGo:AddComponent(typeof(UE.UI.GridLayoutGroup))
        grid.cellSize = UE.Vector2(20, 20)
        grid.constraint = UE.UI.GridLayoutGroup.Constraint.FixedColumnCount
        grid.constraintCount = 1
        grid.padding = UE.RectOffset(1, 2, 3, 4)
        UE.UI.LayoutRebuilder.ForceRebuildLayoutImmediate(canvasGo.transform)
        note("grid", rt.rect.width, grid.padding.vertical)
    )");
    // The height match gives 1000 / 500 = 2. The child's centre is 500 + 10 * 2 = 520 and its size
    // 200 x 100 pixels, so it spans 420 to 620 across and 450 to 550 up. The point at x 620 lies
    // exactly on the right edge, which counts as outside. The grid then replaces the width of 100
    // with its cell width of 20, and the vertical padding is 3 + 4 = 7.
    EXPECT_EQ(Take(), (Strings{"scale 2.0 true", "corners 4 420.0 550.0", "local true 0.0 0.0", "contains false", "grid 20.0 7"}));
}

TEST_F(UiBindingsTest, ControlEventsTakeScriptListeners) {
    Run(R"(
        local UE = CS.Engine
        local go = UE.GameObject("Btn")
        local button = go:AddComponent(typeof(UE.UI.Button))
        local function first() note("first") end
        button.onClick:AddListener(first)
        button.onClick:AddListener(function() note("second") end)
        button.onClick:Invoke()
        button.onClick:RemoveListener(first)
        button.onClick:Invoke()
        button.onClick:RemoveAllListeners()
        button.onClick:Invoke()
        local toggle = UE.GameObject("T"):AddComponent(typeof(UE.UI.Toggle))
        toggle.onValueChanged:AddListener(function(on) note("toggle", on) end)
        toggle.isOn = true
        toggle:SetIsOnWithoutNotify(false)
        note("isOn", toggle.isOn)
        local dd = UE.GameObject("D"):AddComponent(typeof(UE.UI.Dropdown))
        dd:AddOptions({ "Easy", "Hard" })
        dd:AddOptions({ UE.UI.Dropdown.OptionData("Expert") })
        dd.onValueChanged:AddListener(function(v) note("dropdown", v, dd.options[v + 1].text) end)
        dd.value = 2
        btn = button
    )");
    // Removal has to find the listener by the same Lua function that was added, which is why the
    // first one has a name. The silent toggle change logs nothing, and the dropdown's zero-based
    // value 2 is the third option, appended by the second AddOptions call.
    EXPECT_EQ(Take(), (Strings{"first", "second", "second", "toggle true", "isOn false", "dropdown 2 Expert"}));
    // The script still holds the button in its global btn, so the next call goes through a
    // reference to a destroyed object and must raise a Lua error.
    Object::DestroyImmediate(GameObject::Find("Btn"));
    Run(R"(
        local ok, err = pcall(function() btn.onClick:Invoke() end)
        note(ok)
    )");
    EXPECT_EQ(Take(), (Strings{"false"}));
}

TEST_F(UiBindingsTest, PhysicsQueriesAndRelayEnumerations) {
    Run(R"(
        local UE = CS.Engine
        local go = UE.GameObject("Box")
        go.transform.position = UE.Vector3(0, 0, 5)
        go:AddComponent(typeof(UE.BoxCollider))
        local hit, info = UE.Physics.Raycast(UE.Ray(UE.Vector3(0, 0, 0), UE.Vector3(0, 0, 1)))
        note("hit", hit, info.distance, info.collider.name)
        local miss = UE.Physics.Raycast(UE.Ray(UE.Vector3(3, 0, 0), UE.Vector3(0, 0, 1)))
        note("miss", miss)
        note("enums", CS.ButtonEventInterceptor.Events.OnPointerClick, CS.TouchEventCallLua.Events.OnPointerDown,
             UE.EventSystems.EventTriggerType.PointerClick, UE.EventSystems.PointerEventData.InputButton.Right)
        note("none", tostring(UE.Camera.main), tostring(UE.EventSystems.EventSystem.current))
    )");
    // The box is one unit deep around z = 5, so its near face is at 4.5; the second ray at x = 3
    // passes beside it. The enumerations arrive as plain integers and number a click differently,
    // 3 and 4, so their values are not interchangeable.
    EXPECT_EQ(Take(), (Strings{"hit true 4.5 Box", "miss false", "enums 3 9 4 1", "none nil nil"}));
}

}  // namespace
