/*
 * Counts a wait down in a per-frame hook that takes itself off just before it runs the function
 * once.
 */
#include "ads/AdTasks.h"

#include <memory>

#include "engine/Engine.h"

namespace ads_tasks {

void Delay(float seconds, std::function<void()> fn) {
    struct Wait {
        int hook = 0;
        int startFrame = 0;
        double left = 0;
        std::function<void()> fn;
    };
    auto w = std::make_shared<Wait>();
    w->startFrame = engine::Time::frameCount();
    w->left = seconds;
    w->fn = std::move(fn);
    w->hook = engine::Engine::Get().AddFrameHook(engine::FramePhase::AfterUpdate, [w] {
        // The frame of the call has already been counted when the wait starts.
        if (engine::Time::frameCount() <= w->startFrame || !w->fn) return;
        w->left -= engine::Time::deltaTime();
        if (w->left > 1e-6) return;
        // The function is moved out and the hook removed before the call, so nothing of this wait
        // is left to fire again if fn starts another one.
        auto fn = std::move(w->fn);
        w->fn = nullptr;
        engine::Engine::Get().RemoveFrameHook(w->hook);
        fn();
    });
}

}  // namespace ads_tasks
