// Objects destroyed while host code is inside a call out of them: destroyed at once as everyone
// sees it, their memory (and a running routine's frame) released once the call has returned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "tests/support/Testing.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

// Notes into g_trace when the routine frame holding it goes.
struct FrameMark {
    const char* what;
    ~FrameMark() { g_trace.push_back(std::string(what) + " frame gone"); }
};

class Worker : public MonoBehaviour {
    GLYPH_OBJECT(Worker, MonoBehaviour)
public:
    enum class Kill { Object, Self };
    std::weak_ptr<Object> self;
    int updates = 0;
    Worker* victim = nullptr;  // destroyed from this one's Update

    // Destroys its own object (or itself) from its routine's first step, then looks at what is left.
    Routine DestroyInStep(Kill kill) {
        FrameMark mark{"step"};
        if (kill == Kill::Object) Object::DestroyImmediate(gameObject());
        else Object::DestroyImmediate(this);
        g_trace.push_back(std::string("after destroy: destroyed=") + (IsDestroyed() ? "yes" : "no") +
                          " memory=" + (self.expired() ? "gone" : "kept"));
        co_await NextFrame{};
        g_trace.push_back("resumed after destroy");
    }
    Routine ChildDestroys() {
        FrameMark mark{"child"};
        Object::DestroyImmediate(gameObject());
        co_await NextFrame{};
        g_trace.push_back("child resumed");
    }
    Routine Parent() {
        FrameMark mark{"parent"};
        Routine child = ChildDestroys();
        co_await std::move(child);
        g_trace.push_back("parent went on");
    }

protected:
    void Update() override {
        ++updates;
        if (victim) {
            Worker* v = victim;
            victim = nullptr;
            std::weak_ptr<Object> vw = v->weak_from_this();
            Object::DestroyImmediate(v->gameObject());
            g_trace.push_back(std::string("victim memory ") + (vw.expired() ? "gone" : "kept"));
        }
    }
};

class CallOutTest : public ::testing::Test {
protected:
    engine::testing::ScopedEngine eng;
    void SetUp() override { g_trace.clear(); }
    Worker* Make(const char* name) {
        auto* w = GameObject::Create(name)->AddComponent<Worker>();
        w->self = w->weak_from_this();
        return w;
    }
};

TEST_F(CallOutTest, BehaviourDestroyedInsideItsOwnRoutineStepKeepsMemoryAndFrameUntilTheStepReturns) {
    for (Worker::Kill kill : {Worker::Kill::Object, Worker::Kill::Self}) {
        g_trace.clear();
        Worker* w = Make("W");
        std::weak_ptr<Object> self = w->self;
        Handle<Worker> h(w);
        w->StartCoroutine(w->DestroyInStep(kill));  // first step runs inside, outside any frame
        EXPECT_FALSE(h);
        EXPECT_TRUE(self.expired()) << "released once the step has returned";
        eng.Frames(2);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"after destroy: destroyed=yes memory=kept", "step frame gone"}));
    }
}

TEST_F(CallOutTest, NestedRoutinesOfADestroyedBehaviourStopAtTheirWait) {
    Worker* w = Make("W");
    std::weak_ptr<Object> self = w->self;
    w->StartCoroutine(w->Parent());
    eng.Frames(2);
    EXPECT_TRUE(self.expired());
    // Neither routine went past the wait at which its behaviour was found destroyed.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"child frame gone", "parent frame gone"}));
}

TEST_F(CallOutTest, ComponentDestroyedFromAnotherCallbackIsGoneAtOnceAndFreedAfterTheFrame) {
    Worker* killer = Make("Killer");
    Worker* victim = Make("Victim");
    std::weak_ptr<Object> victimMemory = victim->self;
    eng.Frames(1);
    EXPECT_EQ(victim->updates, 1);
    killer->victim = victim;
    eng.Frames(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"victim memory kept"}));
    EXPECT_TRUE(victimMemory.expired()) << "released at the end of the frame";
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    eng.Frames(1);
    EXPECT_EQ(killer->updates, 3);
}

// Destroys objects from its life-cycle callbacks, outside any frame.
class Breaker : public MonoBehaviour {
    GLYPH_OBJECT(Breaker, MonoBehaviour)
public:
    static inline bool destroyInAwake = false;
    static inline Breaker* next = nullptr;  // destroyed by the others' pause callback
    bool destroyInEnable = false;
    std::string label;

protected:
    void Awake() override {
        if (destroyInAwake) Object::DestroyImmediate(gameObject());
    }
    void OnEnable() override {
        g_trace.push_back("enable " + label);
        if (destroyInEnable) Object::DestroyImmediate(gameObject());
    }
    void OnApplicationPause(bool) override {
        g_trace.push_back("pause " + label);
        if (next && next != this) Object::DestroyImmediate(next->gameObject());
    }
};

// The engine's own life-cycle helpers go on after callbacks that destroy what they walk, also
// when nothing around them keeps memory (host start-up, tools, tests).
TEST_F(CallOutTest, LifeCycleCallbacksOutsideAFrameMayDestroyWhatTheEngineWalks) {
    Breaker::destroyInAwake = true;
    EXPECT_EQ(GameObject::Create("A")->AddComponent<Breaker>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Breaker::destroyInAwake = false;

    // Activation: the first behaviour's OnEnable destroys its object; the second behaviour there
    // gets nothing, the next object's does.
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* one = GameObject::Create("One", parent->transform());
    Breaker* killer = one->AddComponent<Breaker>();
    killer->destroyInEnable = true;
    killer->label = "killer";
    one->AddComponent<Breaker>()->label = "beside";
    GameObject::Create("Two", parent->transform())->AddComponent<Breaker>()->label = "next object";
    g_trace.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"enable killer", "enable next object"}));

    // Application events: the first behaviour destroys the second, which then gets none.
    Object::DestroyImmediate(parent);
    auto* first = GameObject::Create("First")->AddComponent<Breaker>();
    auto* second = GameObject::Create("Second")->AddComponent<Breaker>();
    first->label = "first";
    second->label = "second";
    Breaker::next = second;
    g_trace.clear();
    Engine::Get().SetApplicationPause(true);
    Breaker::next = nullptr;
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pause first"}));
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST_F(CallOutTest, MemoryGoesWhenTheOutermostScopeCloses) {
    Worker* w = Make("W");
    std::weak_ptr<Object> self = w->self;
    {
        CallOutScope outer;
        {
            CallOutScope inner;
            Object::DestroyImmediate(w->gameObject());
            EXPECT_TRUE(w->IsDestroyed());
        }
        EXPECT_FALSE(self.expired());
        EXPECT_TRUE(CallOutScope::Open());
    }
    EXPECT_TRUE(self.expired());
    EXPECT_FALSE(CallOutScope::Open());

    // Without a scope, destruction releases at once.
    Worker* v = Make("V");
    std::weak_ptr<Object> vself = v->self;
    Object::DestroyImmediate(v);
    EXPECT_TRUE(vself.expired());
}

}  // namespace
