// Colliders: ray casts, contact and trigger events from overlaps, and mouse events through cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "tests/support/Testing.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// Shared by all listeners, so the entries also record the order of calls between objects.
Strings g_log;

// One component takes 3D, 2D and mouse events and writes them as "receiver:Event other". The 2D
// stay callbacks are not overridden, so a continuing 2D contact leaves no entry.
class Listener : public MonoBehaviour, public ICollisionReceiver, public ITriggerReceiver, public ICollision2DReceiver,
                 public ITrigger2DReceiver, public IMouseReceiver {
    GLYPH_OBJECT(Listener, MonoBehaviour)
public:
    void Note(const std::string& s) { g_log.push_back(name() + ":" + s); }
    // A null collider is written as "none", which is how an event whose partner is gone shows up
    // in the log.
    static std::string Of(const Collider* c) { return c ? c->name() : "none"; }
    static std::string Of(const Collider2D* c) { return c ? c->name() : "none"; }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter " + Of(c.collider.get())); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay " + Of(c.collider.get())); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit " + Of(c.collider.get())); }
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter " + Of(o)); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay " + Of(o)); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit " + Of(o)); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter2D " + Of(c.collider.get())); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit2D " + Of(c.collider.get())); }
    void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter2D " + Of(o)); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit2D " + Of(o)); }
    void OnMouseEnter() override { Note("MouseEnter"); }
    void OnMouseOver() override { Note("MouseOver"); }
    void OnMouseDown() override { Note("MouseDown"); }
    void OnMouseDrag() override { Note("MouseDrag"); }
    void OnMouseUp() override { Note("MouseUp"); }
    void OnMouseExit() override { Note("MouseExit"); }
    void OnMouseUpAsButton() override { Note("MouseUpAsButton"); }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    // The log, the input state and the time step outlive a single test, so they are set again
    // before each one. The tests count on one physics step per frame: an overlap logs Enter in one
    // frame and Stay in the next.
    void SetUp() override {
        g_log.clear();
        Input::Reset();
        Time::set_fixedDeltaTime(1.0f / 60.0f);
    }
    // The object is placed before its collider is added, so the collider starts at its final
    // position. Query tests pass listen = false because they read results, not the log.
    template <class C>
    C* Make(const char* name, Vector3 pos, bool listen = true) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        auto* c = go->AddComponent<C>();
        if (listen) go->AddComponent<Listener>();
        return c;
    }
    // Empties the log as it reads it, so an expectation covers just the events since the previous
    // call.
    Strings Take() {
        auto l = g_log;
        g_log.clear();
        return l;
    }
};

TEST_F(PhysicsTest, RaysHitTheNearestColliderWithinDistanceAndMask) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 10}, false);
    box->size = {2, 2, 2};
    auto* sphere = Make<SphereCollider>("Sphere", {0, 0, 5}, false);
    sphere->radius = 1;
    auto* turned = Make<BoxCollider>("Turned", {10, 0, 0}, false);
    turned->transform()->set_eulerAngles({0, 45, 0});
    turned->transform()->set_localScale({2, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->name(), "Sphere");
    // The sphere's near side is at 5 - 1 = 4, ahead of the box's front face at 10 - 1 = 9. The
    // normal faces back towards the ray's origin.
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    // The turned box stands at x = 10, off this ray, so two hits remain.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
    // The limit of 3.5 ends short of the sphere at 4.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 3.5f));

    sphere->gameObject()->set_layer(3);
    // The mask has all bits set except bit 3, so the ray passes through the sphere on layer 3 and
    // reaches the box behind it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::Infinity, ~(1 << 3)));
    EXPECT_EQ(hit.collider->name(), "Box");
    EXPECT_NEAR(hit.distance, 9, 1e-4);

    // A scaled, turned box (half-extents 1 by 0.5 in x-z, a quarter turn's half): along the world x
    // axis through its centre the short side is met first, 0.5 / sin 45 from the centre.
    ASSERT_TRUE(Physics::Raycast(Ray({20, 0, 0}, {-1, 0, 0}), hit));
    EXPECT_EQ(hit.collider->name(), "Turned");
    // The centre is 10 from the ray's start and the surface about 0.707 nearer, so the hit is at
    // about 9.293.
    EXPECT_NEAR(hit.distance, 10 - 0.5f * std::sqrt(2.0f), 1e-3);

    sphere->set_enabled(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::Infinity, 1 << 0));
    EXPECT_EQ(hit.collider->name(), "Box");
}

TEST_F(PhysicsTest, TwoDimensionalQueries) {
    auto* box = Make<BoxCollider2D>("Box2D", {5, 0, 0}, false);
    box->size = {2, 2};
    auto* circle = Make<CircleCollider2D>("Circle", {0, 5, 3}, false);
    circle->radius = 1;
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Box2D");
    // The box is 2 wide around x = 5, so its left edge is at 4.
    EXPECT_NEAR(h.distance, 4, 1e-4);
    h = Physics2D::Raycast({0, 0}, {0, 1}, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.collider->name(), "Circle");
    // The fraction is distance over ray length: the circle's lower edge is at 5 - 1 = 4, and 4 /
    // 10 = 0.4. Its z of 3 plays no part here.
    EXPECT_NEAR(h.fraction, 0.4f, 1e-4);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));
    // A 3D ray meets the circle's plane at z = 3.
    RaycastHit2D r = Physics2D::GetRayIntersection(Ray({0, 5, -7}, {0, 0, 1}), 20);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.collider->name(), "Circle");
    // From z = -7 to the plane at z = 3 is 10, half of the allowed 20. The same ray limited to 5
    // stops before the plane.
    EXPECT_NEAR(r.distance, 10, 1e-4);
    EXPECT_NEAR(r.fraction, 0.5f, 1e-4);
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray({0, 5, -7}, {0, 0, 1}), 5));
}

TEST_F(PhysicsTest, OverlapsRaiseEnterStayExitOnBothSides) {
    auto* a = Make<SphereCollider>("A", {0, 0, 0});
    auto* b = Make<BoxCollider>("B", {5, 0, 0});
    auto* t = Make<BoxCollider>("T", {0, 5, 0});
    // A trigger on one side is enough to turn the pair's events into trigger events for both, as
    // A, a plain collider, shows below.
    t->isTrigger = true;
    env.Frames(1);
    EXPECT_TRUE(Take().empty());

    // The box's near face comes to 0.9 - 0.5 = 0.4 from the sphere's centre, so the shapes
    // overlap.
    b->transform()->set_position({0.9f, 0, 0});
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"A:CollisionEnter B", "B:CollisionEnter A"}));
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"A:CollisionStay B", "B:CollisionStay A"}));
    b->transform()->set_position({5, 0, 0});
    // Both objects move before the step, so a single frame ends one contact and starts another.
    // The expected log is grouped by receiver, A then B then T, not by contact.
    a->transform()->set_position({0, 4.8f, 0});
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"A:CollisionExit B", "A:TriggerEnter T", "B:CollisionExit A", "T:TriggerEnter A"}));
    // A destroyed partner still ends the contact.
    Object::Destroy(t->gameObject());
    // The first frame still sees T and logs a stay on both sides. By the second T is gone, so A
    // alone is told, with a null collider.
    env.Frames(2);
    EXPECT_EQ(Take(), (Strings{"A:TriggerStay T", "T:TriggerStay A", "A:TriggerExit none"}));
}

TEST_F(PhysicsTest, TwoDimensionalContactsAndInjectedEvents) {
    auto* a = Make<BoxCollider2D>("A", {0, 0, 0});
    auto* b = Make<CircleCollider2D>("B", {3, 0, 7});
    b->isTrigger = true;
    env.Frames(1);
    EXPECT_TRUE(Take().empty());
    b->transform()->set_position({1, 0, 7});  // 2D shapes meet whatever their z
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"A:TriggerEnter2D B", "B:TriggerEnter2D A"}));
    b->set_enabled(false);
    env.Frames(1);
    // Disabling the collider ends the contact for A alone. B's listener is still enabled but gets
    // no exit, and since B still exists its name is logged instead of "none".
    EXPECT_EQ(Take(), (Strings{"A:TriggerExit2D B"}));

    Collision2D c;
    c.collider = Handle<Collider2D>(b);
    // The Send calls reach the listeners at once, with no frame or overlap needed, and a null
    // collider is passed on as it is. Once A's listener is disabled the exit sent to it adds
    // nothing to the log.
    Physics2D::SendCollisionEnter(a->gameObject(), c);
    Physics::SendTriggerEnter(a->gameObject(), nullptr);
    a->GetComponent<Listener>()->set_enabled(false);
    Physics2D::SendCollisionExit(a->gameObject(), c);
    EXPECT_EQ(Take(), (Strings{"A:CollisionEnter2D B", "A:TriggerEnter none"}));
}

TEST_F(PhysicsTest, MouseEventsFollowThePointerThroughTheCamera) {
    Screen::SetSize(1000, 1000);
    auto* camGo = GameObject::Create("Cam");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the view height is 5 units over 500 pixels, so 100 pixels make one unit: x = 300 is
    // (300 - 500) / 100 = -2. Left has a 3D collider and Right a 2D one, and the same pointer
    // drives both.
    cam->orthographicSize = 5;
    auto* left = Make<BoxCollider>("Left", {-2, 0, 0});
    auto* right = Make<BoxCollider2D>("Right", {2, 0, 0});
    (void)left;
    (void)right;
    // screen x 300 is world x -2, screen x 700 is world x 2
    Input::InjectPointerMove({300, 500});
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"Left:MouseEnter", "Left:MouseOver"}));
    Input::InjectPointerDown({300, 500});
    env.Frames(1);
    // MouseOver repeats in each frame the pointer rests on the object, between the press and the
    // drag.
    EXPECT_EQ(Take(), (Strings{"Left:MouseDown", "Left:MouseOver", "Left:MouseDrag"}));
    Input::InjectPointerUp({300, 500});
    env.Frames(1);
    // Press and release both fell on Left, so the release also counts as a button click.
    EXPECT_EQ(Take(), (Strings{"Left:MouseUp", "Left:MouseUpAsButton", "Left:MouseOver"}));
    // Pressed on one, released over the other: no button release.
    Input::InjectPointerDown({300, 500});
    Input::InjectPointerMove({700, 500});
    // Press, move and release all arrive within one frame. The release goes to Left, which took
    // the press, and enter and exit follow from where the pointer ended up. No drag is logged, as
    // the button is already up.
    Input::InjectPointerUp({700, 500});
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"Left:MouseDown", "Left:MouseUp", "Left:MouseExit", "Right:MouseEnter", "Right:MouseOver"}));
    // This is world (0, 4), over neither box, so Right gets its exit and nothing is entered.
    Input::InjectPointerMove({500, 900});
    env.Frames(1);
    EXPECT_EQ(Take(), (Strings{"Right:MouseExit"}));
}

}  // namespace
