// Wait-and-call routines, main-thread dispatch from other threads, the worker cap, and the scene
// object helpers the scripts call.
#include <atomic>
#include <chrono>
#include <thread>

#include "scripting/CoroutineRunner.h"
#include "scripting/Loom.h"
#include "script_world.h"

using namespace scripttest;

namespace {

// Checks code that runs later or elsewhere: callbacks after a wait, actions queued for the main
// thread, and worker threads. Tests step frames by hand and look at the results between steps, so
// both "not yet" and "done" are checked. Where threads take part, results pass through captured
// locals or atomics.
class RunnerTest : public ScriptWorld {};

TEST_F(RunnerTest, YieldAndCallbackWaitsThenCalls) {
    Run(R"(
        runner = CS.Engine.GameObject("Runner"):AddComponent(typeof(CS.CoroutineRunner))
        runner:YieldAndCallback(nil, function() note("next frame") end)
        runner:YieldAndCallback(CS.Engine.WaitForSeconds(0.5), function() note("half a second") end)
        runner:YieldAndCallback(CS.Engine.WaitForEndOfFrame(), function() note("end of frame") end)
    )");
    Frames(1);
    // The nil wait and the end-of-frame wait both finish within this one frame, in that order.
    EXPECT_EQ(Take(), (Strings{"next frame", "end of frame"}));
    Frames(20);
    EXPECT_TRUE(Take().empty());
    // Counting a frame as the 1/60 s step set in SetUp, 21 frames make 0.35 s and 33 make 0.55 s,
    // on either side of the 0.5 s wait.
    Frames(12);
    EXPECT_EQ(Take(), (Strings{"half a second"}));
}

TEST_F(RunnerTest, ARoutineIsStartedAndAwaitedFirst) {
    auto* runner = GameObject::Create("Runner")->AddComponent<CoroutineRunner>();
    std::vector<std::string> order;
    // The vector is passed as a parameter because a coroutine copies its parameters into its own
    // frame, whereas captures stay in the lambda object.
    auto body = [](std::vector<std::string>* o) -> Routine {
        o->push_back("routine starts");
        co_await WaitForSeconds{0.1f};
        o->push_back("routine ends");
    };
    runner->YieldAndCallback(std::make_shared<Routine>(body(&order)), [&] { order.push_back("callback"); });
    Frames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"routine starts", "routine ends", "callback"}));
}

TEST_F(RunnerTest, ScriptHelpersOnSceneObjects) {
    Run(R"(
        local go = CS.Engine.GameObject("Box")
        local a = go:AddMissingComponent(typeof(CS.CoroutineRunner))
        local b = go:AddMissingComponent(typeof(CS.CoroutineRunner))
        note(a == b, go:GetComponent(typeof(CS.CoroutineRunner)) == a)
        CS.Engine.Object.DestroyImmediate(go)
        note(go:IsNull(), a:IsNull())
    )");
    EXPECT_EQ(Take(), (Strings{"true true", "true true"}));
}

class LoomTest : public ScriptWorld {
protected:
    void TearDown() override {
        // Waits up to 200 times 5 ms, about a second, for the workers to finish before the base
        // class resets the engine.
        for (int i = 0; i < 200 && Loom::numThreads.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ScriptWorld::TearDown();
    }
};

TEST_F(LoomTest, AWorkerQueuesBeforeTheHelperExistsAndTheMainThreadRunsIt) {
    std::thread::id ranOn;
    std::thread worker([&] { Loom::QueueOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // After the join the action is certainly queued, though no frame has run yet.
    worker.join();
    EXPECT_EQ(GameObject::Find("Loom"), nullptr);  // not made off the main thread
    Frames(2);
    EXPECT_NE(GameObject::Find("Loom"), nullptr);
    // A default thread id matches no running thread, so this also fails if the action never ran.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LoomTest, DelayedActionsRunOnceTheirGameTimeIsDue) {
    int ran = 0;
    Loom::QueueOnMainThread([&] { ++ran; }, 0.5f);
    Frames(20);
    EXPECT_EQ(ran, 0);
    Frames(15);
    EXPECT_EQ(ran, 1);
    // Further frames must not repeat the action once it has run.
    Frames(5);
    EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, AtMostEightWorkersRunAtOnceAndErrorsAreSwallowed) {
    std::atomic<int> running{0}, peak{0}, done{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 3; ++c)
        callers.emplace_back([&] {
            for (int i = 0; i < 6; ++i)
                Loom::RunAsync([&] {
                    int now = ++running;
                    // Raises peak to now without a lock: a failed exchange reloads p, and the loop
                    // ends once another thread has stored a value at least as high.
                    for (int p = peak.load(); now > p && !peak.compare_exchange_weak(p, now);) {}
                    std::this_thread::sleep_for(std::chrono::milliseconds(15));
                    --running;
                    ++done;
                    // Thrown after both counters are updated, so the error cannot upset the
                    // counts.
                    throw std::runtime_error("ignored");
                });
        });
    for (auto& t : callers) t.join();
    // Joining the callers only shows that their RunAsync calls returned; the 3 times 6 = 18 tasks
    // may still be running, so this polls for up to two seconds.
    for (int i = 0; i < 400 && done.load() < 18; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(done.load(), 18);
    EXPECT_LE(peak.load(), Loom::maxThreads);
    // More than one task at a time shows that the work really overlaps and the cap is not met by
    // running in sequence.
    EXPECT_GT(peak.load(), 1);
}

TEST_F(LoomTest, ScriptFunctionsRunOnTheMainThread) {
    Run(R"(
        CS.Loom.RunAsync(function() note("async on main") end)
        CS.Loom.QueueOnMainThread(function() note("queued") end)
        CS.Loom.QueueOnMainThread(function() note("later") end, 0.1)
        note(CS.Loom.RunAsync(function() end), CS.Loom.maxThreads)
    )");
    // Nothing but the direct note has run yet: from Lua, RunAsync returns nil and its function
    // waits for a frame, as queued ones do.
    EXPECT_EQ(Take(), (Strings{"nil 8"}));
    Frames(1);
    EXPECT_EQ(Take(), (Strings{"async on main", "queued"}));
    Frames(10);
    EXPECT_EQ(Take(), (Strings{"later"}));
}

}  // namespace
