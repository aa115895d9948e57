#pragma once
// The engine's one world. Internal to engine/.
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Serialization.h"

namespace engine::detail {

struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    bool loaded = true;
    int buildIndex = -1;
};

struct PendingSceneLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    LoadSceneMode mode;
    int framesLeft;
    int framesTotal;
};

struct DelayedDestroy {
    double due;
    Handle<Object> obj;
};

struct Hook {
    int id;
    FramePhase phase;
    std::shared_ptr<std::function<void()>> fn;
};

struct World {
    EngineConfig cfg;
    std::map<int, std::shared_ptr<GameObject>> objects;  // keyed by id: creation order
    std::vector<Handle<Behaviour>> behaviours;           // creation order
    std::vector<Handle<Behaviour>> startQueue;
    std::vector<Handle<Object>> destroyQueue;
    std::vector<DelayedDestroy> delayed;
    std::vector<SceneData> scenes;
    int activeScene = 0;
    int ddolScene = 0;
    int nextSceneHandle = 1;
    int suspendActivation = 0;
    std::vector<PendingSceneLoad> pendingLoads;
    int asyncLoadFrames = 2;
    std::map<int, std::shared_ptr<SceneManager::SceneLoadedHandler>> sceneLoaded;
    int nextHandlerId = 1;
    std::vector<Hook> hooks;
    std::map<std::string, std::string> registeredScenes;

    // time
    int frameCount = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccum = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool inFixedStep = false;

    // application
    bool quitRequested = false;
    bool quitDelivered = false;
    bool focused = true;
    int targetFrameRate = -1;
    bool runInBackground = false;

};

World& W();
SceneData* FindScene(int handle);
int EnsureDdolScene();

// Life-cycle helpers shared by the engine files.
void ActivateTree(GameObject* go);                 // creation and enable callbacks where now active
void DeactivateTree(GameObject* go);               // disable callbacks for a subtree going inactive
void DestroyGameObjectNow(GameObject* go);
void DestroyComponentNow(Component* c);
void CallGuarded(const Object* obj, const char* what, const std::function<void()>& fn);
void RegisterBehaviour(Behaviour* b);
void ClearLogHandlers();
void DestroyAllObjects();
void RunRoutines(bool endOfFrame);
void SetObjectScene(GameObject* go, int scene);
void SetOpProgress(AsyncOperation* op, float p);
void FinishOp(AsyncOperation* op);

}  // namespace engine::detail
