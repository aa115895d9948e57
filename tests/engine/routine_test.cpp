// Step-wise routines and timed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/Testing.h"

using namespace engine;

namespace {

// Shared by the free routines below and by Host, so it has to live outside the fixture. Entries
// read "name@frame", which lets one comparison check both the order and the frame of each resume.
std::vector<std::string> g_trace;

class Host : public MonoBehaviour {
    GLYPH_OBJECT(Host, MonoBehaviour)
public:
    Host() {
        // The string is the key that Invoke and InvokeRepeating look up. "Missing" is never
        // registered here, which is what the last test needs for its error line.
        RegisterMethod("Tick", [this] { g_trace.push_back("Tick@" + std::to_string(Time::frameCount())); });
    }
    // Marks the place of LateUpdate within a frame, so a trace shows whether a wait resumed before
    // or after it.
    void LateUpdate() override { g_trace.push_back("Late@" + std::to_string(Time::frameCount())); }
    using MonoBehaviour::Invoke;
};

Routine Steps() {
    g_trace.push_back("step0@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    g_trace.push_back("step1@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    g_trace.push_back("eof@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.1f};
    g_trace.push_back("secs@" + std::to_string(Time::frameCount()));
}

Routine Child() {
    g_trace.push_back("child0");
    co_await NextFrame{};
    g_trace.push_back("child1@" + std::to_string(Time::frameCount()));
}

// The child is moved into the co_await, so the awaiting side owns it until it ends. Starting
// Parent traces both "parent0" and "child0" before StartCoroutine returns.
Routine Parent() {
    g_trace.push_back("parent0");
    Routine child = Child();
    co_await std::move(child);
    g_trace.push_back("parent1@" + std::to_string(Time::frameCount()));
}

// Makes the destruction of a routine's frame visible: a local of this type sets the flag when the
// suspended routine is torn down. The bool must outlive the routine.
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

// Never returns by itself, so the flag can only be set by destroying the routine. The guard is
// built in the first step; a routine that never ran one leaves the flag false.
Routine Forever(bool* destroyed) {
    Guard g{destroyed};
    while (true) co_await NextFrame{};
}

class RoutineTest : public ::testing::Test {
protected:
    // The trace is global and would otherwise carry entries over from the test before.
    void SetUp() override { g_trace.clear(); }
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture log;
};

// With frames of 0.05 s, the end of frame 2 starts a 0.1 s wait that frames 3 and 4 use up.
// "secs@4" stands before "Late@4" because timed waits resume ahead of LateUpdate, while the
// end-of-frame wait resumes after it.
TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsResumeInOrder) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    env.Frames(1, 0.05f);  // frame 1
    // Drops the "Late@1" entry, so the expected lists start with the routine's own first step.
    g_trace.clear();
    h->StartCoroutine(Steps());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"step0@1"}));
    env.Frames(4, 0.05f);
    // frame 2: step1, LateUpdate, then end of frame; 0.1 s of scaled time later: frame 4
    EXPECT_EQ(g_trace, (std::vector<std::string>{"step0@1", "step1@2", "Late@2", "eof@2", "Late@3", "secs@4",
                                                 "Late@4", "Late@5"}));
}

// The name is taken by value because the parameter is copied into the coroutine frame. A reference
// to the caller's temporary string would dangle after the first co_await. The call Named("c", 3)
// traces c0, c1 and c2, and needs one more resume to leave the loop.
Routine Named(std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        g_trace.push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
    }
}

// Routines of different behaviours resume in the behaviours' creation order, whenever each started
// its first one (also from inside another's routine), and a behaviour whose routines all ended
// runs the ones it starts later.
TEST_F(RoutineTest, BehavioursResumeInCreationOrderWhenEverTheirRoutinesStarted) {
    auto* first = GameObject::Create("First")->AddComponent<MonoBehaviour>();
    auto* second = GameObject::Create("Second")->AddComponent<MonoBehaviour>();
    auto* third = GameObject::Create("Third")->AddComponent<MonoBehaviour>();
    env.Frames(1);
    third->StartCoroutine(Named("c", 3));
    // The pointer is passed as a parameter and not captured: the closure is a temporary that dies
    // with this statement, while parameters live on in the coroutine frame.
    second->StartCoroutine([](MonoBehaviour* other) -> Routine {
        co_await NextFrame{};
        other->StartCoroutine(Named("a", 2));  // First's first routine, from Second's
        g_trace.push_back("b@" + std::to_string(Time::frameCount()));
    }(first));
    env.Frames(3);
    // In frame 2 Second resumes before Third, and the routine it starts on First runs its first
    // step at once, giving a0, b, c1. From frame 3 on First goes ahead of Third, giving a1, c2.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c0@1", "a0@2", "b@2", "c1@2", "a1@3", "c2@3"}));
    g_trace.clear();
    // The three frames before this ended at frame 4, when both loops returned, so these two lead
    // to frame 6, the number in the next entries.
    env.Frames(2);  // none of them has a routine now
    third->StartCoroutine(Named("c", 2));
    first->StartCoroutine(Named("a", 2));
    env.Frames(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c0@6", "a0@6", "a1@7", "c1@7"}));
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    Time::set_timeScale(0.5f);
    h->StartCoroutine(Steps());
    // At half speed a 0.05 s frame adds 0.025 s of scaled time. The wait starts at the end of
    // frame 1, so after frame 3 only 0.05 s of the 0.1 s has passed; the next three frames cover
    // the rest.
    env.Frames(3, 0.05f);  // step1, eof, then waiting 0.1 s scaled = 0.2 s real
    EXPECT_EQ(std::count_if(g_trace.begin(), g_trace.end(), [](auto& s) { return s.rfind("secs", 0) == 0; }), 0);
    env.Frames(3, 0.05f);
    EXPECT_EQ(std::count_if(g_trace.begin(), g_trace.end(), [](auto& s) { return s.rfind("secs", 0) == 0; }), 1);
}

TEST_F(RoutineTest, WaitUntilResumesInFirstFrameTheOperationIsDone) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    bool done = false;
    int resumedAt = -1;
    // Kept in a named variable because the routine reaches done and resumedAt through the closure
    // each time it resumes. Calling a temporary lambda would leave it with a dead closure.
    auto r = [&]() -> Routine {
        WaitUntil ready{[&] { return done; }};
        co_await std::move(ready);
        resumedAt = Time::frameCount();
    };
    h->StartCoroutine(r());
    env.Frames(3);
    EXPECT_EQ(resumedAt, -1);
    done = true;
    // Frames 1 to 3 found the condition false, so frame 4 is the first that can resume the
    // routine.
    env.Frames(1);
    EXPECT_EQ(resumedAt, 4);
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenItEnds) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    h->StartCoroutine(Parent());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"parent0", "child0"}));
    env.Frames(1);
    // Child and parent both continue in frame 1: the end of the child resumes the parent without a
    // further frame. Fixed indexes work because the "Late@1" entry comes after these two.
    EXPECT_EQ(g_trace[2], "child1@1");
    EXPECT_EQ(g_trace[3], "parent1@1");
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponentAndOnDeactivation) {
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    // Both flags are written by guards inside the routines, so each routine has to be gone before
    // this test returns.
    bool ended1 = false, ended2 = false;
    h->StartCoroutine(Forever(&ended1));
    env.Frames(2);
    go->SetActive(false);
    // Checked without running a frame in between, so the routine must be destroyed inside
    // SetActive itself. Destroy, further down, gets a frame before its check.
    EXPECT_TRUE(ended1);  // deactivation stops routines
    go->SetActive(true);
    h->StartCoroutine(Forever(&ended2));
    Object::Destroy(go);
    env.Frames(1);
    EXPECT_TRUE(ended2);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    bool ended = false;
    EXPECT_EQ(h->StartCoroutine(Forever(&ended)), nullptr);
    // Had the body begun, tearing the routine down would have run the guard and set the flag.
    EXPECT_FALSE(ended);  // never ran a step
    EXPECT_EQ(log.count(LogType::Error, "is inactive"), 1);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    auto r = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    // The returned handle is kept so that done() can still be asked after the routine has ended.
    auto c = h->StartCoroutine(r());
    // The throw happens in the first frame. The second shows that the routine isn't resumed again,
    // since the log count stays at one.
    env.Frames(2);
    EXPECT_TRUE(c->done());
    EXPECT_EQ(log.count(LogType::Exception, "routine failed"), 1);
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingByName) {
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    // First delay and interval are both two frames of 0.05 s, so every second frame ticks.
    h->InvokeRepeating("Tick", 0.1f, 0.1f);
    h->Invoke("Missing", 0);
    env.Frames(10, 0.05f);  // 0.5 s: ticks at 0.1, 0.2, 0.3, 0.4, 0.5
    int ticks = static_cast<int>(std::count_if(g_trace.begin(), g_trace.end(), [](auto& s) { return s.rfind("Tick", 0) == 0; }));
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(h->IsInvoking("Tick"));
    h->CancelInvoke("Tick");
    // Another 0.5 s would bring five more ticks if the cancel had left the repeat in place.
    env.Frames(10, 0.05f);
    int after = static_cast<int>(std::count_if(g_trace.begin(), g_trace.end(), [](auto& s) { return s.rfind("Tick", 0) == 0; }));
    EXPECT_EQ(after, 5);
    EXPECT_EQ(log.count(LogType::Error, "Trying to Invoke method: Host.Missing couldn't be called."), 1);
}

}  // namespace
