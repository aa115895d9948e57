#pragma once
// The engine's one world. Internal to engine/.
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/Log.h"
#include "engine/Serialization.h"

namespace engine {
class IOnGUI;
}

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

// A registered behaviour with what the frame loop asks of its type, worked out once.
struct BehaviourEntry {
    Handle<Behaviour> handle;    // tells whether it is still alive
    Behaviour* raw = nullptr;    // the object, valid while handle is
    MonoBehaviour* mono = nullptr;  // the same object as a MonoBehaviour, or null
    IOnGUI* gui = nullptr;          // its GUI callback, or null
    uint64_t seq = 0;               // registration order
    bool dropped = false;           // taken off this list (see BehaviourList)
    bool alive() const { return !dropped && !handle.IsExpired() && !raw->IsDestroyed(); }
};

// Registered behaviours in registration order, for one kind of pass of the frame loop: the
// behaviours whose type has FixedUpdate, Update or LateUpdate (a type's empty base callback, once
// run, tells that it has none and takes its entries off), those with a GUI pass, those with
// routines or timed calls (listed when they start one, taken off when they have none), and all of
// them (application events). Passes may nest, and their callbacks create, destroy and list
// behaviours: each pass keeps its place through insertions, and dead entries go only when no pass
// is under way.
struct BehaviourList {
    std::vector<BehaviourEntry> entries;
    std::vector<size_t*> cursors;  // the place of each pass under way
    // Adds e at its place by registration order.
    void Insert(BehaviourEntry e);
    // Drops dead entries once they are more than half of the list (live: those a pass found alive).
    void Compact(size_t live);
    void Clear() { entries.clear(); }
};

struct World {
    EngineConfig cfg;
    std::map<int, std::shared_ptr<GameObject>> objects;  // keyed by id: creation order
    BehaviourList behaviours;                            // every registered behaviour
    BehaviourList fixedUpdates, updates, lateUpdates;    // those whose type has the callback
    BehaviourList guis;                                  // those with a GUI pass
    BehaviourList routineOwners;                         // those with routines or timed calls
    uint64_t nextBehaviourSeq = 1;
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

// The engine's one world, made on first use.
World& TheWorld();
SceneData* FindScene(int handle);
int EnsureDdolScene();

// Life-cycle helpers shared by the engine files.
void ActivateTree(GameObject* go);                 // creation and enable callbacks where now active
void DeactivateTree(GameObject* go);               // disable callbacks for a subtree going inactive
void DestroyGameObjectNow(GameObject* go);
void DestroyComponentNow(Component* c);
// Runs a callback of obj under its dispatch context ("Type.what"); what it throws is logged.
template <class F>
void CallGuarded(const Object* obj, const char* what, F&& fn) {
    CallOutScope scope;
    StackFrameScope frame(obj ? obj->TypeName() : std::string_view("Object"), what);
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string(e.what()));
    } catch (...) {
        Debug::LogException(std::string("unknown exception in ") + what);
    }
}
void RegisterBehaviour(Behaviour* b);
// Lists m among the behaviours with routines or timed calls (once).
void ListRoutineOwner(MonoBehaviour* m);
void ClearLogHandlers();
void DestroyAllObjects();
void RunRoutines(bool endOfFrame);
// The registered behaviours still alive (of type T: Behaviour or MonoBehaviour), in creation order.
template <class T>
std::vector<T*> LiveBehaviours();

// Calls fn(entry) for each behaviour of the list registered when the pass starts and still alive
// when its turn comes (callbacks may create and destroy objects, and passes may nest). Behaviours
// made during the pass wait for the next one. The entry is a copy: the list may change under fn.
// fn returns true to take the entry off the list.
template <class Fn>
void ForEachBehaviour(BehaviourList& list, Fn&& fn) {
    const uint64_t before = TheWorld().nextBehaviourSeq;
    size_t i = 0;
    struct Pass {
        BehaviourList& l;
        size_t live = 0;
        Pass(BehaviourList& list, size_t* cursor) : l(list) { l.cursors.push_back(cursor); }
        ~Pass() {
            l.cursors.pop_back();
            if (l.cursors.empty()) l.Compact(live);
        }
    } pass(list, &i);
    for (; i < list.entries.size(); ++i) {
        const BehaviourEntry& e = list.entries[i];
        if (e.seq >= before) break;
        if (!e.alive()) continue;
        ++pass.live;
        BehaviourEntry copy{{}, e.raw, e.mono, e.gui, e.seq};
        if (fn(static_cast<const BehaviourEntry&>(copy))) list.entries[i].dropped = true;  // i follows insertions
    }
}
void SetObjectScene(GameObject* go, int scene);
void SetOpProgress(AsyncOperation* op, float p);
void FinishOp(AsyncOperation* op);

}  // namespace engine::detail
