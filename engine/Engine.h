#pragma once
// The headless engine: one world of scenes and objects, stepped frame by frame.
//
// Frame order: early hooks; background scene loads; Start of new behaviours; fixed steps
// (FixedUpdate, physics hooks); Update; routines and timed calls; LateUpdate; the cameras' image
// effects; the GUI pass; end-of-frame routines; end-of-frame hooks; destruction of objects
// destroyed this frame or due after a delay.
#include <atomic>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace engine {

struct EngineConfig {
    std::string dataPath;             // defaults to the current folder
    std::string streamingAssetsPath;  // packaged read-only data
    std::string persistentDataPath;   // writable data
    std::string temporaryCachePath;
    bool isEditor = false;
    float fixedDeltaTime = 0.02f;
};

enum class FramePhase { Early, FixedStep, AfterUpdate, EndOfFrame };

struct RunOptions {
    int maxFrames = -1;          // < 0: no limit
    double maxSeconds = -1;      // < 0: no limit
    const std::atomic<bool>* interrupt = nullptr;  // set from a signal handler to quit
    // Frames run back to back, each with a frame time of 1/target frame rate, without waiting
    // (tests: the run takes as long as its work).
    bool fixedStep = false;
};

class Engine {
public:
    static Engine& Get();
    // Destroys every object and starts a fresh world (tests start each case with it).
    static void Reset(const EngineConfig& cfg = {});
    // Destroys everything, saves the preference store.
    static void Shutdown();
    static bool IsMainThread();

    // One frame with the given unscaled frame time in seconds.
    void Step(float dt);
    // Test driver: n frames of a fixed frame time.
    void RunFrames(int n, float dt = 1.0f / 60.0f);
    // Real-time driver at the target frame rate until quit, interrupt or a limit; then delivers quit.
    // Returns the number of frames run.
    int RunRealtime(const RunOptions& opt);

    // Application events for every active behaviour.
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    // Delivers OnApplicationQuit once.
    void DeliverQuit();

    // Engine systems that are not components (requests, physics): called once per frame in a phase.
    int AddFrameHook(FramePhase phase, std::function<void()> fn);
    void RemoveFrameHook(int id);

    const EngineConfig& config() const;

    // Runs fn on the main thread at the start of the next frame; callable from any thread.
    static void PostToMainThread(std::function<void()> fn);
};

}  // namespace engine
