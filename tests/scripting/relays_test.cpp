// Engine events relayed to script tables: application state, contacts, triggers and mouse events.
#include "engine/ui/Camera.h"
#include "engine/physics/Physics.h"
#include "script_world.h"
#include "scripting/ScriptBehaviour.h"

using namespace scripttest;

namespace {

// Binds Lua tables to game objects through relay components, causes engine events, and checks
// which table functions ran, in what order and with what arguments. Each test binds first and runs
// one frame before it causes events. The handlers call note(), which appends to the Lua global
// events; Take() returns that list and empties it, so each expectation covers only what happened
// since the previous Take().
class RelayTest : public ScriptWorld {};

TEST_F(RelayTest, ContactsAndTriggersReachTheTableWithTheirRecords) {
    Run(R"(
        local GO = CS.Engine.GameObject
        local a = GO("A")
        a:AddComponent(typeof(CS.Engine.SphereCollider))
        local t = {}
        function t:OnCollisionEnter(c) note("enter", self == t, c.gameObject.name, c.collider.name, #c.contacts) end
        function t:OnCollisionExit(c) note("exit", c.gameObject.name) end
        function t:OnTriggerEnter(other) note("trigger", other.name) end
        function t:OnTriggerStay(other) note("stay", other.name) end
        CS.CollisionBehaviour.BindS(a, t)
        CS.TriggerBehaviour.BindS(a, t)
        -- defined after the first frame: never seen
        later = function() t.OnTriggerExit = function() note("late exit") end end
    )");
    Frames(1);
    // The handler is added after a frame has passed with the relay bound, so it tests that
    // handlers are not looked up again later.
    Run("later()");
    auto* b = GameObject::Create("B");
    // 0.8 is close enough to touch the sphere at the origin; the zone mirrors it at -0.8, so one
    // step yields both a contact and a trigger.
    b->transform()->set_position({0.8f, 0, 0});
    b->AddComponent<BoxCollider>();
    auto* z = GameObject::Create("Zone");
    z->transform()->set_position({-0.8f, 0, 0});
    z->AddComponent<BoxCollider>()->isTrigger = true;
    Frames(1);
    EXPECT_EQ(Take(), (Strings{"enter true B B 1", "trigger Zone"}));
    Frames(1);
    // The contact with B persists too, but the table has no OnCollisionStay, so only the trigger
    // is noted.
    EXPECT_EQ(Take(), (Strings{"stay Zone"}));
    b->transform()->set_position({5, 0, 0});
    z->transform()->set_position({-5, 0, 0});
    Frames(1);
    // Both objects left in the same step. The missing "late exit" shows that the OnTriggerExit
    // added by later() is not called.
    EXPECT_EQ(Take(), (Strings{"exit B"}));
}

TEST_F(RelayTest, TwoDimensionalAndApplicationRelays) {
    Run(R"(
        local go = CS.Engine.GameObject("Player")
        go:AddComponent(typeof(CS.Engine.CircleCollider2D))
        local t = {
            OnCollisionEnter2D = function(self, c) note("2d enter", c.collider.name, c.otherCollider.name) end,
            OnTriggerEnter2D = function(self, o) note("2d trigger", o.name) end,
            OnApplicationPause = function(self, p) note("pause", p) end,
            OnApplicationFocus = function(self, f) note("focus", f) end,
        }
        CS.Collision2DBehaviour.BindS(go, t)
        CS.Trigger2DBehaviour.BindS(go, t)
        app = CS.ApplicationBehaviour.BindS(go, t)
    )");
    Frames(1);
    auto* wall = GameObject::Create("Wall");
    wall->transform()->set_position({0.5f, 0, 0});
    wall->AddComponent<BoxCollider2D>();
    auto* coin = GameObject::Create("Coin");
    coin->transform()->set_position({-0.5f, 0, 0});
    coin->AddComponent<CircleCollider2D>()->isTrigger = true;
    Frames(1);
    Engine::Get().SetApplicationPause(true);
    Engine::Get().SetApplicationFocus(false);
    // In the contact record, collider is the other object's and otherCollider is the bound
    // object's own. Pause and focus reach the table inside the Set calls, with no frame in
    // between.
    EXPECT_EQ(Take(), (Strings{"2d enter Wall Player", "2d trigger Coin", "pause true", "focus false"}));
    Run("app:OnDispose()");
    // Pause was true, so this is a real change that a relay still listening would note.
    Engine::Get().SetApplicationPause(false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RelayTest, MouseEventsAndRemovingRelays) {
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the view height is 5, so 10 units fill the 1000-pixel screen at 100 pixels a unit, and
    // pixel (500, 500) looks straight at Target at the origin.
    cam->orthographicSize = 5;
    Run(R"(
        local go = CS.Engine.GameObject("Target")
        go:AddComponent(typeof(CS.Engine.BoxCollider))
        local names = { "OnMouseEnter", "OnMouseOver", "OnMouseDown", "OnMouseDrag", "OnMouseUp", "OnMouseExit", "OnMouseUpAsButton" }
        local t = {}
        for _, n in ipairs(names) do t[n] = function(self) note(n) end end
        CS.MouseBehaviour.BindS(go, t)
        CS.MouseBehaviour.BindS(go, { OnMouseDown = function() note("second down") end })
        target = go
    )");
    Frames(1);
    Input::InjectPointerDown({500, 500});
    // Press and release are queued before the same frame, so the whole click is handled at once
    // and no OnMouseDrag appears.
    Input::InjectPointerUp({500, 500});
    Frames(1);
    // Click events come before hover events, and both relays on the object get the press, in the
    // order they were bound.
    EXPECT_EQ(Take(), (Strings{"OnMouseDown", "second down", "OnMouseUp", "OnMouseUpAsButton", "OnMouseEnter", "OnMouseOver"}));
    Run("CS.MouseBehaviour.Remove(target) CS.MouseBehaviour.Remove(nil)");
    Frames(1);  // destroyed at the end of this frame, after its last hover
    EXPECT_EQ(Take(), (Strings{"OnMouseOver"}));
    // One Remove call took away both relays bound to the target.
    EXPECT_TRUE(GameObject::Find("Target")->GetComponents<MouseBehaviour>().empty());
    Input::InjectPointerDown({500, 500});
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(RelayTest, AnErrorInOneRelayCallIsLoggedAndTheNextEventStillArrives) {
    Run(R"(
        local go = CS.Engine.GameObject("P")
        local n = 0
        CS.ApplicationBehaviour.BindS(go, { OnApplicationPause = function(self, p)
            n = n + 1
            note("pause", n)
            if n == 1 then error("first pause failed") end
        end })
    )");
    Frames(1);
    Engine::Get().SetApplicationPause(true);
    Engine::Get().SetApplicationPause(false);
    EXPECT_EQ(Take(), (Strings{"pause 1", "pause 2"}));
    // The handler raises only on its first call, after its note, so one exception is logged and
    // the second pause still counts to 2.
    EXPECT_EQ(logs.count(LogType::Exception, "first pause failed"), 1);
}

}  // namespace
