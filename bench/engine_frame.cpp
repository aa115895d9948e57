// The engine frame loop's cost per behaviour that has no script: N objects, each with one behaviour
// of a type without frame callbacks (and, second, of a type whose three callbacks do nothing), one
// frame per iteration (one fixed step, Update, routines, LateUpdate, the GUI pass).
// Baseline: the same N objects' three callbacks called from a plain loop over a vector, each behind
// the same enabled-and-active check, with no engine around them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "tests/support/Testing.h"

namespace {

using namespace engine;

class Idle : public MonoBehaviour {
    GLYPH_OBJECT(Idle, MonoBehaviour)
};

// A behaviour whose type has the three frame callbacks (each does nothing).
class Busy : public MonoBehaviour {
    GLYPH_OBJECT(Busy, MonoBehaviour)
protected:
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};

template <class B>
void FramePerBehaviour(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::ScopedEngine world;
    Debug::SetEcho(false);
    auto* root = GameObject::Create("root");
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("b");
        go->transform()->SetParent(root->transform());
        go->AddComponent<B>();
    }
    world.Frames(2);  // Awake, OnEnable and Start are behind us
    for (auto _ : state) world.Frames(1);
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineFramePerBehaviour(benchmark::State& state) { FramePerBehaviour<Idle>(state); }
// The same for behaviours whose type has FixedUpdate, Update and LateUpdate: against the baseline.
void BM_EngineFramePerBehaviourWithCallbacks(benchmark::State& state) { FramePerBehaviour<Busy>(state); }

// The frame's fixed cost with no behaviour at all, to read the per-behaviour figure against.
void BM_EngineFrameEmpty(benchmark::State& state) {
    engine::testing::ScopedEngine world;
    Debug::SetEcho(false);
    world.Frames(2);
    for (auto _ : state) world.Frames(1);
}

struct PlainBehaviour {
    virtual ~PlainBehaviour() = default;
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    bool enabled = true;
    bool active = true;
};

void BM_BaselinePlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<PlainBehaviour>> all;
    for (int i = 0; i < n; ++i) all.push_back(std::make_unique<PlainBehaviour>());
    // Each call goes through the object's table of virtual functions, as the engine's do.
    auto call = [](PlainBehaviour* b, void (PlainBehaviour::*fn)()) {
        benchmark::DoNotOptimize(b);
        if (b->enabled && b->active) (b->*fn)();
    };
    for (auto _ : state) {
        for (auto& b : all) call(b.get(), &PlainBehaviour::FixedUpdate);
        for (auto& b : all) call(b.get(), &PlainBehaviour::Update);
        for (auto& b : all) call(b.get(), &PlainBehaviour::LateUpdate);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_EngineFramePerBehaviour)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFramePerBehaviourWithCallbacks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselinePlainLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
