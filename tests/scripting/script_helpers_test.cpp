// The helpers scripts call for UI points, physics rays and layers.
#include "engine/physics/Physics.h"
#include "script_world.h"

using namespace scripttest;

namespace {

// Calls the CS.LuaCallCSharpUtils helpers from Lua on objects built in C++, then checks the notes
// the script leaves or the objects themselves.
class ScriptHelpersTest : public ScriptWorld {};

TEST_F(ScriptHelpersTest, ScreenPointsMapIntoTheRectanglesLocalPlane) {
    Canvas* c = MakeUi();
    MakeImage("Panel", c->transform(), 300, 400, 200, 200);
    Run(R"(
        local rect = CS.Engine.GameObject.Find("Panel").transform
        local p = CS.LuaCallCSharpUtils.ScreenPointToUILocalPoint(rect, nil, CS.Engine.Vector2(350, 380))
        note(p.x, p.y, p.z)
        p = CS.LuaCallCSharpUtils.ScreenPointToUILocalPoint(nil, nil, CS.Engine.Vector2(350, 380))
        note(p.x, p.y)
    )");
    // The panel is centred at (300, 400), so (350, 380) becomes (50, -20) from its centre. A nil
    // rectangle gives zero.
    EXPECT_EQ(Take(), (Strings{"50.0 -20.0 0.0", "0.0 0.0"}));
}

TEST_F(ScriptHelpersTest, RaycastReachesTwelveHundredUnitsOnTheDefaultLayers) {
    auto box = [](const char* name, float z, int layer) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position({0, 0, z});
        go->set_layer(layer);
        // A depth of 1 puts the front face half a unit before the centre, so Near at 100 is hit at
        // 99.5.
        go->AddComponent<BoxCollider>()->size = {10, 10, 1};
    };
    box("Ignored", 5, 2);  // "Ignore Raycast" is not among the default layers
    box("Near", 100, 0);
    Run(R"(
        local hit = CS.LuaCallCSharpUtils.Raycast(CS.Engine.Vector3(0, 0, 0), CS.Engine.Vector3(0, 0, 1))
        note(hit.collider.gameObject.name, hit.distance)
        hit = CS.LuaCallCSharpUtils.Raycast(CS.Engine.Vector3(0, 0, -1200), CS.Engine.Vector3(0, 0, 1))
        note(hit.collider == nil, hit.distance)
        hit = CS.LuaCallCSharpUtils.Raycast(CS.Engine.Vector3(0, 0, -1050), CS.Engine.Vector3(0, 0, 1))
        note(hit.collider.gameObject.name)
    )");
    // From -1200 the face is 1299.5 away, beyond the 1200 limit, and the miss gives a nil collider
    // and distance 0. From -1050 it is 1149.5 away and is hit. The box on layer 2 lies in the path
    // of all three rays and is passed over.
    EXPECT_EQ(Take(), (Strings{"Near 99.5", "true 0.0", "Near"}));
}

TEST_F(ScriptHelpersTest, ChangeTransLayerReachesInactiveDescendants) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    auto* grand = GameObject::Create("Grand", child->transform());
    // Grand stays active itself but sits under an inactive parent, so the walk has to go through
    // Child to reach it.
    child->SetActive(false);
    Run(R"(
        CS.LuaCallCSharpUtils.ChangeTransLayer(CS.Engine.GameObject.Find("Root"), 5)
        CS.LuaCallCSharpUtils.ChangeTransLayer(nil, 5)
    )");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    // The script also passed nil for the object, which must not stop it with an error.
    EXPECT_EQ(grand->layer(), 5);
}

}  // namespace
