/*
 * Runs the headless frame loop and the object life cycle beneath it. The state sits in one World,
 * made on first use and swapped by Reset; Step advances its clocks, then drives posted work,
 * hooks, starts, the update passes, coroutines, GUI and destruction in a fixed order. Callbacks go
 * out through Access, whose flags decide which are due. Since a callback may destroy or create
 * objects, the passes work on handles or copied lists inside a CallOutScope. Posted work, the
 * world pointer and the main thread's id are synchronised for other threads; the world's lists
 * have no lock here.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <thread>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/detail/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/GUI.h"

namespace engine {
namespace detail {

// Reaches the private members of the object classes for the free functions and the frame loop
// below. The life-cycle flags are set before the callback they stand for, so a callback that
// re-enters the same path finds the work already marked and does not run twice.
struct Access {
    static void Awake(Component* c) {
        if (c->awoken_ || c->IsDestroyed()) return;
        c->awoken_ = true;
        CallGuarded(c, "Awake", [c] { c->Awake(); });
    }
    static void Enable(Behaviour* b) {
        if (b->IsDestroyed() || !b->enabled_ || b->enableNotified_ || !b->awoken_) return;
        b->enableNotified_ = true;
        CallGuarded(b, "OnEnable", [b] { b->OnEnable(); });
        // The queue holds a handle and Start checks again, so a behaviour that OnEnable disabled
        // or destroyed does no harm there. One switched off and on before its first start can be
        // queued twice; started_ lets a single call through.
        if (!b->started_) TheWorld().startQueue.push_back(Handle<Behaviour>(b));
    }
    // Pairs with Enable through enableNotified_: OnDisable goes out only after an OnEnable, so a
    // behaviour that was never active hears nothing.
    static void Disable(Behaviour* b) {
        if (!b->enableNotified_) return;
        b->enableNotified_ = false;
        CallGuarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
    static void Start(Behaviour* b) {
        // One that is inactive when its turn comes leaves the queue without a start; the next
        // Enable queues it again because started_ is still false.
        if (b->started_ || b->IsDestroyed() || !b->isActiveAndEnabled()) return;
        b->started_ = true;
        CallGuarded(b, "Start", [b] { b->Start(); });
    }
    static bool Started(Behaviour* b) { return b->started_; }
    // Started, and enabled on an active object: OnEnable delivered and not undone by OnDisable
    // (which every disabling, deactivation and destruction delivers before the frame goes on). The
    // frame passes ask this flag of the behaviour instead of walking to its object.
    static bool Runs(Behaviour* b) { return b->started_ && b->enableNotified_; }
    // OnDestroy runs while the component still counts as alive, and the mark follows. A component
    // that never awoke gets no OnDestroy.
    static void Destroyed(Component* c) {
        if (c->IsDestroyed()) return;
        if (auto* m = dynamic_cast<MonoBehaviour*>(c)) m->StopAllCoroutines();
        if (c->awoken_) CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->MarkDestroyed();
        c->OnObjectDestroyed();
    }
    static std::vector<std::shared_ptr<Component>>& Components(GameObject* go) { return go->components_; }
    static void SetScene(GameObject* go, int scene) { go->scene_ = scene; }
    static void MarkDestroyed(Object* o) { o->MarkDestroyed(); o->OnObjectDestroyed(); }
    static void RefreshActive(GameObject* go) { go->RefreshActiveInHierarchy(); }
    // Edits the parent's child list alone; t keeps its own parent link. Call it before t is marked
    // destroyed, since afterwards the handle no longer resolves to t and the entry would stay.
    static void Detach(Transform* t) {
        if (Transform* p = t->parent()) {
            auto& ch = p->children_;
            ch.erase(std::remove_if(ch.begin(), ch.end(), [t](const Handle<Transform>& h) { return h.get() == t; }),
                     ch.end());
        }
    }
    static std::vector<std::shared_ptr<Coroutine>>& Routines(MonoBehaviour* m) { return m->routines_; }
    static const auto& Timed(MonoBehaviour* m) { return m->timed_; }
    static void Resume(MonoBehaviour* m, const std::shared_ptr<Coroutine>& c) { m->ResumeRoutine(c); }
    static void RunTimed(MonoBehaviour* m) {
        auto& w = TheWorld();
        // Calls added while running wait for the next frame.
        size_t n = m->timed_.size();
        // Both bounds are needed: n leaves out calls added during this pass, and the size test
        // covers a list that a callback made shorter.
        for (size_t i = 0; i < n && i < m->timed_.size(); ++i) {
            auto& t = m->timed_[i];
            if (t.cancelled || w.time < t.due) continue;
            // Copied, because the callback may add a timed call and move the vector, which would
            // leave t dangling. For the same reason t is not used after the call.
            std::string name = t.method;
            // A repeating call runs at most once a frame and catches up later: with due 1.0 and
            // rate 0.5, a frame at time 1.7 runs it once and leaves due at 1.5, so the next frame
            // runs it again.
            if (t.rate > 0) t.due += t.rate; else t.cancelled = true;
            bool found = false;
            CallGuarded(m, name.c_str(), [&] { found = m->CallMethodByName(name); });
            if (!found)
                Debug::LogError("Trying to Invoke method: " + std::string(m->TypeName()) + "." + name + " couldn't be called.");
            if (m->IsDestroyed()) return;
        }
        m->timed_.erase(std::remove_if(m->timed_.begin(), m->timed_.end(), [](auto& t) { return t.cancelled; }),
                        m->timed_.end());
    }
    // Decides whether a coroutine resumes in this pass. Step makes two passes a frame, and the
    // end-of-frame one resumes nothing but WaitForEndOfFrame.
    static bool RoutineReady(const std::shared_ptr<Coroutine>& c, bool endOfFrame) {
        auto& w = TheWorld();
        if (c->done_ || c->running_ || !c->routine_.valid()) return false;
        auto& wait = c->routine_.handle().promise().wait;
        if (std::holds_alternative<WaitForEndOfFrame>(wait)) return endOfFrame;
        if (endOfFrame) return false;
        // With yieldFrame_ at 10, the routine is considered from frame 11 on, whatever it waits
        // for. WaitForEndOfFrame was settled above, so it can still resume within the frame in
        // which it yielded.
        if (w.frameCount <= c->yieldFrame_) return false;
        if (std::holds_alternative<std::monostate>(wait) || std::holds_alternative<NextFrame>(wait)) return true;
        // Measured on the scaled clock, so a timeScale of 0 holds this wait back, while the
        // realtime wait below goes on.
        if (std::holds_alternative<WaitForSeconds>(wait)) return w.time >= c->resumeAt_;
        if (std::holds_alternative<WaitForSecondsRealtime>(wait)) return Time::realtimeSinceStartup() >= c->resumeAt_;
        if (auto* u = std::get_if<WaitUntil>(&wait)) {
            // An empty condition counts as met, and so does one that throws, so the coroutine goes
            // on instead of waiting for good.
            if (!u->done) return true;
            try {
                return u->done();
            } catch (const std::exception& e) {
                Debug::LogException(std::string("WaitUntil: ") + e.what());
                return true;
            }
        }
        if (auto* n = std::get_if<WaitNested>(&wait)) return !n->child || n->child->done();
        return false;
    }
    static void Quit(Behaviour* b) { CallGuarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); }); }
    static void Pause(Behaviour* b, bool p) { CallGuarded(b, "OnApplicationPause", [b, p] { b->OnApplicationPause(p); }); }
    static void Focus(Behaviour* b, bool f) { CallGuarded(b, "OnApplicationFocus", [b, f] { b->OnApplicationFocus(f); }); }
    // The frame callbacks; true when b's type turned out to have none (its base callback ran).
    static bool Update(Behaviour* b) { return Frame(b, "Update", [b] { b->Update(); }); }
    static bool LateUpdate(Behaviour* b) { return Frame(b, "LateUpdate", [b] { b->LateUpdate(); }); }
    static bool FixedUpdate(Behaviour* b) { return Frame(b, "FixedUpdate", [b] { b->FixedUpdate(); }); }
    template <class F>
    static bool Frame(Behaviour* b, const char* what, F&& fn) {
        // Cleared first, so a mark left by an earlier behaviour is not taken for this one.
        // Comparing with b also rules out a mark made for another behaviour during the call.
        t_baseFrameCallback = nullptr;
        CallGuarded(b, what, fn);
        return t_baseFrameCallback == b;
    }
    static uint64_t& Seq(Behaviour* b) { return b->seq_; }
    static bool& ListedForRoutines(Behaviour* b) { return b->listedForRoutines_; }
    static void OnGUI(Behaviour* b, IOnGUI* g) { CallGuarded(b, "OnGUI", [g] { g->OnGUI(); }); }
    static void FinishOp(AsyncOperation* op) { op->Finish(); }
    static void SetProgress(AsyncOperation* op, float p) { op->progress_ = p; }
};

namespace {
// The current world. Other threads may read it (data folders, the main thread's id), so a world
// that Reset replaces is retired, never freed while the process runs.
std::atomic<World*> g_world{nullptr};
// Serialises the creation in TheWorld and the swap in Reset; reading a world that already exists
// takes no lock.
std::mutex g_worldMutex;
std::vector<World*>* g_retired = new std::vector<World*>();  // never freed: others may still read a retired world
std::atomic<std::thread::id> g_mainThread{};
// Changes whenever g_mainThread is set (from 1 on), so that each thread can keep its own answer to
// IsMainThread until the main thread changes.
std::atomic<unsigned> g_mainThreadEpoch{0};
struct MainThreadMark {
    unsigned epoch = 0;  // 0: no answer kept
    bool isMain = false;
};
thread_local MainThreadMark t_mainThreadMark;

// Builds a world whose one scene is already active. It must work on w alone: TheWorld calls it
// with g_worldMutex held, and calling back into TheWorld would lock that mutex a second time.
World* MakeWorld() {
    World* w = new World();
    SceneData s;
    s.handle = w->nextSceneHandle++;
    s.name = "Untitled";
    w->scenes.push_back(s);
    w->activeScene = s.handle;
    return w;
}

// Work handed over from any thread, run at the start of the next frame; kept apart from the
// world so that posting never races a Reset.
std::mutex g_postMutex;
std::vector<std::function<void()>> g_posted;
}  // namespace

// The first load avoids the lock; the second, under it, catches a world that another thread made
// meanwhile. The thread that creates the world becomes the main thread until a Reset is called
// from another.
World& TheWorld() {
    World* w = g_world.load(std::memory_order_acquire);
    if (w) return *w;
    std::lock_guard<std::mutex> lock(g_worldMutex);
    w = g_world.load(std::memory_order_acquire);
    if (!w) {
        w = MakeWorld();
        g_mainThread = std::this_thread::get_id();
        g_mainThreadEpoch.fetch_add(1, std::memory_order_release);
        // Stored last, so a thread that sees the pointer also sees the filled world and the thread
        // id set before it.
        g_world.store(w, std::memory_order_release);
    }
    return *w;
}

SceneData* FindScene(int handle) {
    for (auto& s : TheWorld().scenes) if (s.handle == handle) return &s;
    return nullptr;
}

// A ddolScene of 0 means this world has no such scene yet; the first call makes it and later calls
// return the same handle.
int EnsureDdolScene() {
    auto& w = TheWorld();
    if (w.ddolScene == 0) {
        SceneData s;
        s.handle = w.nextSceneHandle++;
        s.name = "DontDestroyOnLoad";
        w.scenes.push_back(s);
        w.ddolScene = s.handle;
    }
    return w.ddolScene;
}

void SetObjectScene(GameObject* go, int scene) {
    Access::SetScene(go, scene);
    for (Transform* c : go->transform()->children()) SetObjectScene(c->gameObject(), scene);
}


namespace {
// What the frame loop learnt of each type: which frame callbacks it lacks.
enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
// Keyed by dynamic type and kept across Reset, since whether a class overrides a callback does not
// change. There is no lock, so registering behaviours and stepping frames belong on one thread.
std::unordered_map<std::type_index, uint8_t>& Lacks() {
    static std::unordered_map<std::type_index, uint8_t> lacks;
    return lacks;
}
// Notes that b's type lacks a callback; the caller takes b's entry off that list.
bool Lacking(const Behaviour* b, uint8_t callback) {
    // The bits add up per type: a class found without Update and LateUpdate holds 2 | 4 = 6, and
    // RegisterBehaviour then leaves its new instances off both lists.
    Lacks()[std::type_index(typeid(*b))] |= callback;
    return true;
}
}  // namespace

// Needs a fully constructed object: inside a base constructor, typeid and the casts below would
// see the base class only. Sequence numbers only grow, so appending keeps the lists in order of
// registration. Until a pass has learnt what a type lacks, its instances go on all three update
// lists.
void RegisterBehaviour(Behaviour* b) {
    auto& w = TheWorld();
    const uint64_t seq = w.nextBehaviourSeq++;
    Access::Seq(b) = seq;
    BehaviourEntry e{Handle<Behaviour>(b), b, dynamic_cast<MonoBehaviour*>(b), dynamic_cast<IOnGUI*>(b), seq};
    auto known = Lacks().find(std::type_index(typeid(*b)));
    const uint8_t lacks = known == Lacks().end() ? 0 : known->second;
    if (!(lacks & kNoFixedUpdate)) w.fixedUpdates.entries.push_back(e);
    if (!(lacks & kNoUpdate)) w.updates.entries.push_back(e);
    if (!(lacks & kNoLateUpdate)) w.lateUpdates.entries.push_back(e);
    if (e.gui) w.guis.entries.push_back(e);
    w.behaviours.entries.push_back(std::move(e));
}

// Puts m where its registration order places it among the owners that RunRoutines walks. The flag
// prevents a second entry, and RunRoutines clears it when it drops an idle owner.
void ListRoutineOwner(MonoBehaviour* m) {
    bool& listed = Access::ListedForRoutines(m);
    if (listed) return;
    listed = true;
    TheWorld().routineOwners.Insert(BehaviourEntry{Handle<Behaviour>(m), m, m, nullptr, Access::Seq(m)});
}

// Keeps the list sorted by seq even in the middle of a pass. With seqs 2, 5, 9 and a new 7, pos is
// 2: a cursor at 2 moves to 3 and stays on 9, while one at 1 stays on 5 and meets 7 next.
void BehaviourList::Insert(BehaviourEntry e) {
    auto at = std::upper_bound(entries.begin(), entries.end(), e.seq, [](uint64_t s, const BehaviourEntry& x) { return s < x.seq; });
    const size_t pos = static_cast<size_t>(at - entries.begin());
    entries.insert(at, std::move(e));
    // A pass at or after the place keeps its entry (now one further on); one before it meets the
    // new entry when it gets there.
    for (size_t* c : cursors)
        if (pos <= *c) ++*c;
}

// Erasing shifts entries, so nothing is swept while a pass has a cursor here. Otherwise it waits
// until fewer than half are live: of 10 entries, 5 live ones leave the list alone and 4 trigger
// the sweep.
void BehaviourList::Compact(size_t live) {
    if (cursors.empty() && live * 2 < entries.size())
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](auto& e) { return !e.alive(); }), entries.end());
}

// Lists parents before their children as raw pointers; callers turn these into handles or shared
// pointers before the first callback runs.
static void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}

// The life-cycle helpers call out to every component of a tree and go on with the rest: each keeps
// what those callbacks destroy in memory until it is done (and re-checks before going on).
void ActivateTree(GameObject* root) {
    // While activation is suspended the call does nothing, and queues nothing for later.
    if (TheWorld().suspendActivation > 0) return;
    CallOutScope scope;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Handle<GameObject>> handles(tree.begin(), tree.end());
    for (auto& h : handles) {
        GameObject* go = h.get();
        if (!go || !go->activeInHierarchy()) continue;
        // A copy, because Awake and OnEnable may add or remove components on this object while the
        // loop runs.
        auto comps = Access::Components(go);
        for (auto& c : comps) {
            if (!go->activeInHierarchy()) break;
            Access::Awake(c.get());
            // Awake and OnEnable go out together, component by component, not in two rounds.
            // Activity is tested again in between because Awake may switch the object off.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && go->activeInHierarchy()) Access::Enable(b);
        }
    }
}

// Does not ask whether an object is active: enableNotified_ decides in Access::Disable, so
// DestroyGameObjectNow can use this on a tree that is still active. Coroutines stopped here are
// not restarted by ActivateTree.
void DeactivateTree(GameObject* root) {
    CallOutScope scope;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Handle<GameObject>> handles(tree.begin(), tree.end());
    for (auto& h : handles) {
        GameObject* go = h.get();
        if (!go) continue;
        auto comps = Access::Components(go);
        for (auto& c : comps) {
            if (auto* m = dynamic_cast<MonoBehaviour*>(c.get())) m->StopAllCoroutines();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Access::Disable(b);
        }
    }
}

void DestroyComponentNow(Component* c) {
    if (!c || c->IsDestroyed()) return;
    CallOutScope scope;
    // Erasing the component from its object may drop the last owner. keep holds it through the
    // callbacks and then hands it to the call-out scope, as callers further up may still be using
    // it.
    auto keep = c->shared_from_this();
    if (auto* b = dynamic_cast<Behaviour*>(c)) Access::Disable(b);
    Access::Destroyed(c);
    if (GameObject* go = c->gameObject()) {
        auto& comps = Access::Components(go);
        comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }), comps.end());
    }
    KeepUntilCallOutEnds(std::move(keep));
}

// Works in stages over the whole tree: OnDisable, then OnDestroy, then unlinking, and marking the
// objects last. Callbacks of one object can therefore still find its neighbours and their
// transforms in place.
void DestroyGameObjectNow(GameObject* root) {
    if (!root || root->IsDestroyed()) return;
    CallOutScope scope;
    auto& w = TheWorld();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<std::shared_ptr<GameObject>> keep;
    for (GameObject* g : tree) keep.push_back(std::static_pointer_cast<GameObject>(g->shared_from_this()));
    if (root->activeInHierarchy()) DeactivateTree(root);
    for (auto& g : keep) {
        if (g->IsDestroyed()) continue;
        auto comps = Access::Components(g.get());
        // Transforms are left for the marking stage, because the steps in between still walk
        // parents and children through them.
        for (auto& c : comps) if (!dynamic_cast<Transform*>(c.get())) Access::Destroyed(c.get());
    }
    // A callback above may have destroyed the tree itself (DestroyImmediate of root again).
    if (Transform* t = root->transform()) Access::Detach(t);
    // Objects put under the tree by its callbacks outlive it and stand at the root afterwards.
    std::vector<Handle<GameObject>> below;
    // This also collects the tree's own children, but the next loop marks those destroyed and
    // their handles then read absent, which leaves just the newcomers to refresh.
    for (auto& g : keep)
        if (!g->IsDestroyed())
            for (Transform* c : g->transform()->children()) below.emplace_back(c->gameObject());
    for (auto& g : keep) {
        if (g->IsDestroyed()) continue;
        for (auto& c : Access::Components(g.get())) if (!c->IsDestroyed()) Access::MarkDestroyed(c.get());
        Access::MarkDestroyed(g.get());
        w.objects.erase(g->GetInstanceID());
    }
    for (auto& h : below)
        if (GameObject* g = h.get()) Access::RefreshActive(g);
    for (auto& g : keep) KeepUntilCallOutEnds(std::move(g));
}

// Only roots are listed, as each takes its tree along. They are gathered first because destruction
// erases from w.objects, and held as handles because one root's callbacks may destroy another.
void DestroyAllObjects() {
    auto& w = TheWorld();
    std::vector<GameObject*> roots;
    for (auto& [id, go] : w.objects) if (!go->IsDestroyed() && !go->transform()->parent()) roots.push_back(go.get());
    std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
    for (auto& h : handles) if (GameObject* g = h.get()) DestroyGameObjectNow(g);
    w.objects.clear();
}

// Takes a snapshot of raw pointers. The callers here open a CallOutScope first and make a handle
// of each pointer before using it, since an earlier callback may have destroyed that behaviour.
template <class T>
std::vector<T*> LiveBehaviours() {
    std::vector<T*> out;
    out.reserve(TheWorld().behaviours.entries.size());
    ForEachBehaviour(TheWorld().behaviours, [&](const BehaviourEntry& e) {
        if constexpr (std::is_same_v<T, MonoBehaviour>) {
            if (e.mono) out.push_back(e.mono);
        } else {
            out.push_back(e.raw);
        }
        return false;
    });
    return out;
}
// The template's body is in this file, so callers elsewhere link against these two instantiations;
// a further type needs a line of its own.
template std::vector<Behaviour*> LiveBehaviours<Behaviour>();
template std::vector<MonoBehaviour*> LiveBehaviours<MonoBehaviour>();

// One coroutine pass in registration order. Step calls it with false after Update and with true
// after the GUI pass; timed calls run in the first of these, after their owner's coroutines.
void RunRoutines(bool endOfFrame) {
    ForEachBehaviour(TheWorld().routineOwners, [&](const BehaviourEntry& e) {
        MonoBehaviour* m = e.mono;
        // Nothing waiting any more: off the list until the next routine or timed call.
        if (Access::Routines(m).empty() && Access::Timed(m).empty()) {
            // Must be cleared along with the removal, or ListRoutineOwner would take the owner for
            // listed and its next coroutine would not be found.
            Access::ListedForRoutines(m) = false;
            return true;
        }
        if (Access::Routines(m).empty() && endOfFrame) return false;
        // The object's activity counts here, not the behaviour's enabled flag. An inactive owner
        // keeps its place and its timed calls, which wait until it is active again.
        if (!m->gameObject() || !m->gameObject()->activeInHierarchy()) return false;
        Handle<MonoBehaviour> h(m);
        // Copied because a resumed coroutine may start or stop others; RoutineReady looks at each
        // one's state again just before it is resumed.
        auto list = Access::Routines(m);
        for (auto& c : list) {
            if (!h) break;
            if (Access::RoutineReady(c, endOfFrame)) Access::Resume(m, c);
        }
        if (!endOfFrame && h) Access::RunTimed(m);
        return false;
    });
}

void SetOpProgress(AsyncOperation* op, float p) { Access::SetProgress(op, p); }
void FinishOp(AsyncOperation* op) { Access::FinishOp(op); }

}  // namespace detail

using detail::Access;
using detail::TheWorld;

// ---------------------------------------------------------------- Engine

Engine& Engine::Get() {
    static Engine e;
    TheWorld();
    return e;
}

// Objects are destroyed while the old world is still current, so their callbacks find its lists
// whole; the swap comes after that. The calling thread becomes the main thread.
void Engine::Reset(const EngineConfig& cfg) {
    auto& w = TheWorld();
    detail::DestroyAllObjects();
    // Finishing runs the completed callbacks, so whoever waits on a load is told before the old
    // world goes.
    for (auto& l : w.pendingLoads) if (l.op) Access::FinishOp(l.op.get());
    detail::ClearLogHandlers();
    {
        std::lock_guard<std::mutex> lock(detail::g_postMutex);
        detail::g_posted.clear();
    }
    detail::World* fresh = detail::MakeWorld();
    detail::World* old;
    {
        std::lock_guard<std::mutex> lock(detail::g_worldMutex);
        detail::g_mainThread = std::this_thread::get_id();
        // Makes the answers kept by IsMainThread stale, so each thread compares itself with the
        // new id at its next call.
        detail::g_mainThreadEpoch.fetch_add(1, std::memory_order_release);
        old = detail::g_world.exchange(fresh, std::memory_order_acq_rel);
        if (old) detail::g_retired->push_back(old);
    }
    if (old) {
        // Everything the old world held goes now; only its plain settings stay readable.
        old->hooks.clear();
        old->sceneLoaded.clear();
        old->pendingLoads.clear();
        for (detail::BehaviourList* l : {&old->behaviours, &old->fixedUpdates, &old->updates, &old->lateUpdates, &old->guis,
                                         &old->routineOwners})
            l->Clear();
        old->startQueue.clear();
        old->destroyQueue.clear();
        old->delayed.clear();
        old->registeredScenes.clear();
    }
    auto& nw = TheWorld();
    nw.cfg = cfg;
    if (nw.cfg.dataPath.empty()) nw.cfg.dataPath = ".";
    nw.fixedDeltaTime = cfg.fixedDeltaTime;
    extern void ResetPlatformState();
    ResetPlatformState();
    extern void ResetTweenService();
    ResetTweenService();
}

void Engine::Shutdown() {
    PlayerPrefs::Save();
    detail::DestroyAllObjects();
    detail::ClearLogHandlers();
}

bool Engine::IsMainThread() {
    // The calling thread's kept answer while the main thread is the one it was given for (every
    // call from the Lua binding asks); the epoch is read first, so an answer worked out while the
    // main thread changes is kept under the older epoch and asked again.
    const unsigned epoch = detail::g_mainThreadEpoch.load(std::memory_order_acquire);
    detail::MainThreadMark& mark = detail::t_mainThreadMark;
    // Epoch 0 means no world has been made yet. An answer worked out then is kept under 0 and
    // asked again next time, because the epoch has moved on by that point.
    if (epoch != 0 && mark.epoch == epoch) return mark.isMain;
    TheWorld();
    const bool isMain = std::this_thread::get_id() == detail::g_mainThread.load();
    mark = {epoch, isMain};
    return isMain;
}

const EngineConfig& Engine::config() const { return TheWorld().cfg; }

// Callable from any thread, as it touches nothing but g_posted under its mutex. Work posted while
// Step runs its batch waits for the next frame.
void Engine::PostToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(detail::g_postMutex);
    detail::g_posted.push_back(std::move(fn));
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    auto& w = TheWorld();
    int id = w.nextHandlerId++;
    // The function is held by shared pointer, so a hook may remove itself while RunHooks is
    // running it.
    w.hooks.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    auto& h = TheWorld().hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& x) { return x.id == id; }), h.end());
}

// Runs a snapshot: a hook removed by another in the same pass still runs this once, and one added
// waits for the phase's next run. A std::exception is logged and the next hook goes on.
static void RunHooks(FramePhase phase) {
    std::vector<std::shared_ptr<std::function<void()>>> fns;
    for (auto& h : TheWorld().hooks) if (h.phase == phase) fns.push_back(h.fn);
    for (auto& f : fns) {
        try {
            (*f)();
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        }
    }
}

// Repeats until the queue is empty, so a behaviour enabled by another's Start is started in the
// same call. The queue is moved out first because Enable appends to it meanwhile.
static void RunPendingStarts() {
    auto& w = TheWorld();
    while (!w.startQueue.empty()) {
        auto queue = std::move(w.startQueue);
        w.startQueue.clear();
        for (auto& h : queue) if (Behaviour* b = h.get()) Access::Start(b);
    }
}

extern void AdvanceSceneLoads();
extern void SavePrefsIfDirty();

void GUI::RunPass() {
    detail::BeginGuiPass();
    detail::ForEachBehaviour(TheWorld().guis, [](const detail::BehaviourEntry& e) {
        if (Access::Started(e.raw) && e.raw->isActiveAndEnabled()) Access::OnGUI(e.raw, e.gui);
        // False keeps the entry: whether a behaviour has OnGUI was settled by the interface cast
        // at registration, so there is nothing to learn here.
        return false;
    });
}

void Engine::Step(float dt) {
    // What the frame's callbacks destroy stays in memory until the frame is over.
    CallOutScope frameScope;
    auto& w = TheWorld();
    if (dt < 0) dt = 0;
    ++w.frameCount;
    w.unscaledDeltaTime = dt;
    // Clamped before scaling: with a maximum of 0.1 and a timeScale of 2, a frame of 0.5 s moves
    // time by 0.2 but unscaledTime by the full 0.5.
    w.deltaTime = std::min(dt, w.maximumDeltaTime) * w.timeScale;
    w.time += w.deltaTime;
    w.unscaledTime += dt;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(detail::g_postMutex);
        // Swapped out under the lock and run without it, so posted work can itself post without
        // blocking on the mutex.
        posted.swap(detail::g_posted);
    }
    for (auto& fn : posted) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        }
    }
    RunHooks(FramePhase::Early);
    AdvanceSceneLoads();
    // Runs ahead of the fixed steps so that Start precedes the first FixedUpdate; the second call
    // below does the same for behaviours that appear during those steps.
    RunPendingStarts();

    w.fixedAccum += w.deltaTime;
    // Caps the fixed steps of one frame: a maximum of 0.25 with a step of 0.1 gives 3.
    int maxSteps = std::max(1, static_cast<int>(std::ceil(w.maximumDeltaTime / w.fixedDeltaTime)));
    int steps = 0;
    // What is left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01. The small allowance lets a sum that rounding left just short still
    // count.
    while (w.fixedDeltaTime > 0 && w.fixedAccum + 1e-9 >= w.fixedDeltaTime && steps < maxSteps) {
        ++steps;
        w.fixedAccum -= w.fixedDeltaTime;
        w.fixedTime += w.fixedDeltaTime;
        // While this is set, Time::deltaTime and Time::time answer from the fixed clock, for the
        // behaviours and the FixedStep hooks alike.
        w.inFixedStep = true;
        detail::ForEachBehaviour(w.fixedUpdates, [](const detail::BehaviourEntry& e) {
            // The order of the terms matters: the callback runs only if Runs holds, and Lacking is
            // reached only when the base callback ran. The result is then true and the entry
            // leaves this list.
            return Access::Runs(e.raw) && Access::FixedUpdate(e.raw) &&
                   detail::Lacking(e.raw, detail::kNoFixedUpdate);
        });
        RunHooks(FramePhase::FixedStep);
        w.inFixedStep = false;
    }
    // At the cap, the backlog is cut to one fixed step at most, so a long stall does not load the
    // frames after it.
    if (steps == maxSteps) w.fixedAccum = std::min(w.fixedAccum, static_cast<double>(w.fixedDeltaTime));

    RunPendingStarts();
    detail::ForEachBehaviour(w.updates, [](const detail::BehaviourEntry& e) {
        return Access::Runs(e.raw) && Access::Update(e.raw) &&
               detail::Lacking(e.raw, detail::kNoUpdate);
    });
    // Comes after the Update pass and before LateUpdate, so LateUpdate sees what the coroutines
    // changed.
    detail::RunRoutines(false);
    RunHooks(FramePhase::AfterUpdate);
    detail::ForEachBehaviour(w.lateUpdates, [](const detail::BehaviourEntry& e) {
        return Access::Runs(e.raw) && Access::LateUpdate(e.raw) &&
               detail::Lacking(e.raw, detail::kNoLateUpdate);
    });
    Camera::RunImageEffects();  // rendering (headless: nothing drawn), then the cameras' image effects
    GUI::RunPass();
    detail::RunRoutines(true);
    RunHooks(FramePhase::EndOfFrame);

    // Destruction at the end of the frame, then delayed destruction that is due.
    while (!w.destroyQueue.empty()) {
        // Moved out because destruction callbacks may queue more; the outer loop takes those in
        // the same frame.
        auto queue = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& h : queue) Object::DestroyImmediate(h.get());
    }
    if (!w.delayed.empty()) {
        // Collected first, so callbacks that ask for delayed destruction do not disturb the list
        // while it is walked. Due times are on the scaled clock, so a timeScale of 0 holds them
        // back.
        std::vector<Handle<Object>> due;
        auto& d = w.delayed;
        for (auto it = d.begin(); it != d.end();) {
            if (it->due <= w.time) { due.push_back(it->obj); it = d.erase(it); }
            else ++it;
        }
        for (auto& h : due) Object::DestroyImmediate(h.get());
    }
    SavePrefsIfDirty();
}

void Engine::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

// A negative limit means none. The limits are tested after Step, so one frame runs even with
// maxFrames at 0.
int Engine::RunRealtime(const RunOptions& opt) {
    using clock = std::chrono::steady_clock;
    auto& w = TheWorld();
    auto runStart = clock::now();
    auto last = runStart;
    int frames = 0;
    while (true) {
        int fps = w.targetFrameRate > 0 ? w.targetFrameRate : 60;
        auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto now = clock::now();
        // The first frame has no predecessor to measure from and takes the nominal length, 1/60 s
        // at 60 fps. With fixedStep each frame does, and the loop does not sleep.
        float dt = frames == 0 || opt.fixedStep ? 1.0f / fps : std::chrono::duration<float>(now - last).count();
        last = now;
        Step(dt);
        ++frames;
        if (w.quitRequested) break;
        if (opt.interrupt && opt.interrupt->load()) break;
        if (opt.maxFrames >= 0 && frames >= opt.maxFrames) break;
        if (opt.maxSeconds >= 0 && std::chrono::duration<double>(clock::now() - runStart).count() >= opt.maxSeconds) break;
        if (opt.fixedStep) continue;
        // Counted from the start of this frame, so the time Step took is included: at 50 fps, a
        // step of 15 ms leaves 5 ms to sleep and one over 20 ms leaves none.
        auto next = now + period;
        while (clock::now() < next) {
            if (opt.interrupt && opt.interrupt->load()) break;
            auto left = next - clock::now();
            // Sleeps in slices of at most 5 ms so that an interrupt raised during the wait is
            // noticed soon.
            std::this_thread::sleep_for(std::min<clock::duration>(left, std::chrono::milliseconds(5)));
        }
    }
    DeliverQuit();
    return frames;
}

// Application events: the behaviours listed before the first callback stay in memory while the
// callbacks destroy one another.
void Engine::SetApplicationPause(bool paused) {
    CallOutScope scope;
    for (auto* b : detail::LiveBehaviours<Behaviour>()) {
        Handle<Behaviour> h(b);
        // A behaviour whose own enabled flag is off still gets the event, as long as its object is
        // active.
        if (h && b->gameObject() && b->gameObject()->activeInHierarchy()) Access::Pause(b, paused);
    }
}

void Engine::SetApplicationFocus(bool focused) {
    CallOutScope scope;
    // Set before the callbacks, so one that asks isFocused reads the new state.
    TheWorld().focused = focused;
    for (auto* b : detail::LiveBehaviours<Behaviour>()) {
        Handle<Behaviour> h(b);
        if (h && b->gameObject() && b->gameObject()->activeInHierarchy()) Access::Focus(b, focused);
    }
}

void Engine::DeliverQuit() {
    CallOutScope scope;
    auto& w = TheWorld();
    if (w.quitDelivered) return;
    // Set before the callbacks, so a second call does nothing, even one made from
    // OnApplicationQuit. Preferences are saved after them and so include what they wrote.
    w.quitDelivered = true;
    for (auto* b : detail::LiveBehaviours<Behaviour>()) {
        Handle<Behaviour> h(b);
        if (h && b->gameObject() && b->gameObject()->activeInHierarchy()) Access::Quit(b);
    }
    PlayerPrefs::Save();
}

// ---------------------------------------------------------------- Time

float Time::deltaTime() { return TheWorld().inFixedStep ? TheWorld().fixedDeltaTime : TheWorld().deltaTime; }
float Time::unscaledDeltaTime() { return TheWorld().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(TheWorld().inFixedStep ? TheWorld().fixedTime : TheWorld().time); }
float Time::unscaledTime() { return static_cast<float>(TheWorld().unscaledTime); }
float Time::timeScale() { return TheWorld().timeScale; }
// A negative scale becomes 0, which stops the scaled clock while unscaledTime goes on.
void Time::set_timeScale(float s) { TheWorld().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return TheWorld().fixedDeltaTime; }
// Zero and below are ignored, as Step divides by this value.
void Time::set_fixedDeltaTime(float s) { if (s > 0) TheWorld().fixedDeltaTime = s; }
float Time::fixedTime() { return static_cast<float>(TheWorld().fixedTime); }
int Time::frameCount() { return TheWorld().frameCount; }
// Read from the real clock at the call, so two calls in one frame can differ, unlike the frame
// times above.
float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - TheWorld().start).count();
}
float Time::maximumDeltaTime() { return TheWorld().maximumDeltaTime; }
void Time::set_maximumDeltaTime(float s) { if (s > 0) TheWorld().maximumDeltaTime = s; }

// ---------------------------------------------------------------- Application

const std::string& Application::dataPath() { return TheWorld().cfg.dataPath; }
const std::string& Application::streamingAssetsPath() { return TheWorld().cfg.streamingAssetsPath; }
const std::string& Application::persistentDataPath() { return TheWorld().cfg.persistentDataPath; }
const std::string& Application::temporaryCachePath() { return TheWorld().cfg.temporaryCachePath; }
bool Application::isEditor() { return TheWorld().cfg.isEditor; }
void Application::SetIsEditor(bool v) { TheWorld().cfg.isEditor = v; }
bool Application::isPlaying() { return true; }
bool Application::isFocused() { return TheWorld().focused; }
int Application::targetFrameRate() { return TheWorld().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { TheWorld().targetFrameRate = fps; }
bool Application::runInBackground() { return TheWorld().runInBackground; }
void Application::set_runInBackground(bool v) { TheWorld().runInBackground = v; }
std::string Application::platform() { return "LinuxPlayer"; }
std::string Application::version() { return "1.0.0"; }
std::string Application::identifier() { return "io.quillmoor.glyphswap"; }
// Only raises a flag: the current frame runs to its end, then RunRealtime leaves its loop. Code
// that calls Step itself has to ask quitRequested.
void Application::Quit() { TheWorld().quitRequested = true; }
bool Application::quitRequested() { return TheWorld().quitRequested; }
void Application::OpenURL(const std::string& url) { Debug::Log("Application.OpenURL: " + url); }

void AsyncOperation::Finish() {
    if (done_) return;
    progress_ = 1;
    done_ = true;
    if (completed) {
        // Copied, because the callback may replace completed while it runs. done_ is already set,
        // so a nested Finish returns at once.
        auto cb = completed;
        cb(*this);
    }
}

}  // namespace engine
