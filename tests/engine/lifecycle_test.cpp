// Life-cycle order, deferred destruction and weak handles.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/Testing.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Recorder : public MonoBehaviour {
    GLYPH_OBJECT(Recorder, MonoBehaviour)
public:
    std::string tagName = "R";
    void Awake() override { g_events.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_events.push_back(tagName + ".OnEnable"); }
    void Start() override { g_events.push_back(tagName + ".Start"); }
    void Update() override { g_events.push_back(tagName + ".Update"); }
    void LateUpdate() override { g_events.push_back(tagName + ".LateUpdate"); }
    void FixedUpdate() override { g_events.push_back(tagName + ".FixedUpdate"); }
    void OnDisable() override { g_events.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tagName + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_events.push_back(tagName + ".Pause." + (p ? "1" : "0")); }
    void OnApplicationFocus(bool f) override { g_events.push_back(tagName + ".Focus." + (f ? "1" : "0")); }
    void OnApplicationQuit() override { g_events.push_back(tagName + ".Quit"); }
};

class Thrower : public MonoBehaviour {
    GLYPH_OBJECT(Thrower, MonoBehaviour)
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom in update");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
};

TEST_F(LifecycleTest, AwakeRunsInsideAddAndStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    g_events.clear();
    Time::set_fixedDeltaTime(1.0f / 60.0f);
    env.Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    env.Frames(2);
    EXPECT_TRUE(g_events.empty());
    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    g_events.clear();
    go->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndHierarchyStateFollows) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>()->tagName = "C";
    Time::set_fixedDeltaTime(10.0f);
    g_events.clear();
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.OnDisable"}));
    env.Frames(1);
    EXPECT_EQ(g_events.size(), 1u);  // no Start/Update while inactive
    parent->SetActive(true);
    env.Frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoFrameCallbacks) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->set_enabled(false);
    g_events.clear();
    env.Frames(2);
    EXPECT_TRUE(g_events.empty());
    r->set_enabled(true);
    env.Frames(1);
    EXPECT_EQ(g_events.front(), "R.OnEnable");
    EXPECT_EQ(g_events[1], "R.Start");
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndHandlesReadAbsent) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Handle<GameObject> hp(parent), hc(child);
    Handle<Recorder> hr(r);
    Time::set_fixedDeltaTime(10.0f);
    env.Frames(1);
    g_events.clear();
    Object::Destroy(parent);
    EXPECT_TRUE(hp && hc && hr);  // still there until the end of the frame
    env.Frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    // the component ran its frame, then was disabled and destroyed
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("P"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateAndDelayedDestroy) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    Handle<GameObject> ha(a), hb(b);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(ha);
    Object::Destroy(b, 0.5f);
    env.Frames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(hb);
    env.Frames(6, 0.02f);   // past 0.5 s
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Handle<Recorder> h(r);
    Object::Destroy(r);
    env.Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    auto* go = GameObject::Create("A");
    auto* t = go->AddComponent<Thrower>();
    go->AddComponent<Recorder>();
    env.Frames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log.count(LogType::Exception, "boom in update"), 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "R.Update"), 2);
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveBehavioursAndQuitOnce) {
    auto* a = GameObject::Create("A");
    a->AddComponent<Recorder>()->tagName = "A";
    auto* b = GameObject::Create("B");
    b->AddComponent<Recorder>()->tagName = "B";
    b->SetActive(false);
    g_events.clear();
    Engine::Get().SetApplicationPause(true);
    Engine::Get().SetApplicationFocus(false);
    Engine::Get().DeliverQuit();
    Engine::Get().DeliverQuit();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.Pause.1", "A.Focus.0", "A.Quit"}));
}

TEST_F(LifecycleTest, HierarchyOrderAndFindByPathAndTag) {
    auto* root = GameObject::Create("UIRoot");
    auto* layer = GameObject::Create("LuanchLayer", root->transform());
    auto* other = GameObject::Create("Other", root->transform());
    other->set_tag("GuiCamera");
    EXPECT_EQ(GameObject::Find("UIRoot/LuanchLayer"), layer);
    EXPECT_EQ(GameObject::Find("LuanchLayer"), layer);
    EXPECT_EQ(GameObject::FindWithTag("GuiCamera"), other);
    EXPECT_EQ(root->transform()->GetChild(1), other->transform());
    other->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), other->transform());
    layer->SetActive(false);
    EXPECT_EQ(GameObject::Find("UIRoot/LuanchLayer"), nullptr);  // inactive objects are not found
    EXPECT_EQ(root->transform()->Find("LuanchLayer"), layer->transform());
}

TEST_F(LifecycleTest, WorldTransformFollowsParent) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->transform());
    p->transform()->set_localPosition({10, 0, 0});
    p->transform()->set_localScale({2, 2, 2});
    c->transform()->set_localPosition({1, 1, 0});
    Vector3 w = c->transform()->position();
    EXPECT_FLOAT_EQ(w.x, 12);
    EXPECT_FLOAT_EQ(w.y, 2);
    c->transform()->set_position({0, 0, 0});
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, -5);
    p->transform()->set_localRotation(Quaternion::Euler(0, 0, 90));
    Vector3 r = c->transform()->TransformDirection({1, 0, 0});
    EXPECT_NEAR(r.y, 1, 1e-5);
}

// The hierarchy flag after every change of own flags, parents and destruction, against the walk up
// the live ancestors that defines it.
bool ActiveByWalk(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

class Adopter : public MonoBehaviour {
    GLYPH_OBJECT(Adopter, MonoBehaviour)
public:
    GameObject* adopted = nullptr;  // put under this object while it is destroyed
    void OnDestroy() override { adopted->transform()->SetParent(transform()); }
};

TEST_F(LifecycleTest, HierarchyFlagFollowsEveryChange) {
    // a - b - c, d - e; f alone
    std::map<std::string, GameObject*> o;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) o[n] = GameObject::Create(n);
    o["b"]->transform()->SetParent(o["a"]->transform());
    o["c"]->transform()->SetParent(o["b"]->transform());
    o["e"]->transform()->SetParent(o["d"]->transform());
    auto active = [&](const char* n) { return [&, n] { o[n]->SetActive(true); }; };
    auto inactive = [&](const char* n) { return [&, n] { o[n]->SetActive(false); }; };
    auto under = [&](const char* n, const char* p) {
        return [&, n, p] { o[n]->transform()->SetParent(p ? o[p]->transform() : nullptr); };
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"a off: b and c follow", inactive("a")},
        {"c off under an inactive a", inactive("c")},
        {"a on: b on, c stays off by its own flag", active("a")},
        {"c on", active("c")},
        {"b moves under inactive f", [&] { o["f"]->SetActive(false); under("b", "f")(); }},
        {"b to the root", under("b", nullptr)},
        {"d off, then e moves under c", [&] { inactive("d")(); under("e", "c")(); }},
        {"e back under the inactive d", under("e", "d")},
        {"a new object made under inactive d", [&] { o["g"] = GameObject::Create("g", o["e"]->transform()); }},
        {"d on", active("d")},
        {"a made inactive, then put under active b", [&] { o["h"] = GameObject::Create("h"); o["h"]->SetActive(false); under("h", "b")(); }},
    };
    for (const Step& step : steps) {
        step.run();
        for (auto& [name, go] : o) EXPECT_EQ(go->activeInHierarchy(), ActiveByWalk(go)) << step.what << ": " << name;
    }

    // An object put under another while that one is destroyed outlives it at the root, and its
    // flag then follows its own, also below an ancestor that was inactive.
    auto* doomed = GameObject::Create("doomed");
    auto* outer = GameObject::Create("outer");
    doomed->transform()->SetParent(outer->transform());
    auto* adopted = GameObject::Create("adopted");
    doomed->AddComponent<Adopter>()->adopted = adopted;
    auto* below = GameObject::Create("below", adopted->transform());
    outer->SetActive(false);
    Object::DestroyImmediate(doomed);
    ASSERT_FALSE(adopted->IsDestroyed());
    EXPECT_EQ(adopted->transform()->parent(), nullptr);
    EXPECT_TRUE(adopted->activeInHierarchy());
    EXPECT_TRUE(below->activeInHierarchy());
}

// The main thread is the one that last reset the engine, whatever a thread was answered before.
TEST(MainThread, IsTheThreadThatLastResetTheEngine) {
    engine::testing::ScopedEngine eng;
    ASSERT_TRUE(Engine::IsMainThread());
    bool before = true, after = false;
    std::thread([&] {
        before = Engine::IsMainThread();
        Engine::Reset();
        after = Engine::IsMainThread();
    }).join();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_FALSE(Engine::IsMainThread());  // answered true before the other thread's reset
    Engine::Reset();
    EXPECT_TRUE(Engine::IsMainThread());
}

}  // namespace
