#pragma once
// Main-thread dispatch: actions queued from any thread run on the main thread in the next frame
// (or once their game time is due), and actions handed to worker threads, at most 8 at a time.
#include <atomic>
#include <functional>

#include "engine/GameObject.h"

class Loom : public engine::MonoBehaviour {
    GLYPH_OBJECT(Loom, engine::MonoBehaviour)
public:
    struct DelayedQueueItem {
        float time = 0;  // game time at which it is due
        std::function<void()> action;
    };

    static int maxThreads;
    static std::atomic<int> numThreads;

    // The instance: on the main thread, made on first use while the game runs (an object "Loom");
    // from another thread the making is handed to the main thread and this answers none until then.
    static Loom* Current();
    static bool initialized();

    // time 0: run in the next frame; otherwise once the game time has passed now + time.
    static void QueueOnMainThread(std::function<void()> action, float time = 0);
    // Runs a on a worker thread once fewer than maxThreads run; waits in steps of 1 ms until then.
    // An error raised by a is swallowed.
    static void RunAsync(std::function<void()> a);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    static void Initialize();
};
