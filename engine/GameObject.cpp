/*
 * Implements the object tree: lifetime, components, activation, routines and transforms. The
 * world's table owns game objects, a game object owns its components, and links between parents,
 * children and components are handles. SetActive() and SetParent() first settle the cached active
 * flags through RefreshActiveInHierarchy() and then let the detail functions activate or
 * deactivate the tree. Callbacks may destroy the very object that is being worked on, so
 * set_enabled(), AddComponentShared() and ResumeRoutine() open a CallOutScope before calling out.
 * A routine advances in ResumeRoutine() and ends in FinishRoutine(), which may resume the routine
 * that awaited it.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Log.h"
#include "engine/detail/World.h"

namespace engine {

namespace {
// Ids start at 1, and the atomic increment gives objects created on different threads different
// ids.
std::atomic<int> g_nextId{1};
}

// ---------------------------------------------------------------- Object

Object::Object() : id_(g_nextId.fetch_add(1)) {}
Object::~Object() = default;

void Object::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    auto& w = detail::TheWorld();
    // Objects that are neither game objects nor components are destroyed on the spot and ignore
    // the delay. The others are queued below and stay undestroyed until the queue is processed, so
    // two calls in a row leave two entries.
    if (!dynamic_cast<GameObject*>(obj) && !dynamic_cast<Component*>(obj)) {
        obj->MarkDestroyed();
        obj->OnObjectDestroyed();
        return;
    }
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    // The due time is absolute world time: at time 10, a delay of 2 is stored as 12. Zero and
    // negative delays go to the ordinary queue.
    if (delay > 0) w.delayed.push_back({w.time + delay, Handle<Object>(obj)});
    else w.destroyQueue.push_back(Handle<Object>(obj));
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) return detail::DestroyGameObjectNow(go);
    // Must come before the general component case, because a Transform is a Component too and
    // would be destroyed there.
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) return detail::DestroyComponentNow(c);
    obj->MarkDestroyed();
    obj->OnObjectDestroyed();
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go || go->IsDestroyed()) return;
    // The scene is changed on the topmost ancestor, so calling this for C in A/B/C moves A.
    Transform* root = go->transform()->root();
    detail::SetObjectScene(root->gameObject(), detail::EnsureDdolScene());
}

// ---------------------------------------------------------------- Component

GameObject* Component::gameObject() const { return gameObject_.get(); }
Transform* Component::transform() const { auto* g = gameObject(); return g ? g->transform() : nullptr; }
const std::string& Component::name() const {
    // The function returns a reference, so the fallback needs static storage to outlive the call.
    static const std::string empty;
    auto* g = gameObject();
    return g ? g->name() : empty;
}
void Component::set_name(std::string n) { if (auto* g = gameObject()) g->set_name(std::move(n)); }
const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    auto* g = gameObject();
    return g ? g->tag() : untagged;
}
bool Component::CompareTag(std::string_view t) const { return tag() == t; }

// ---------------------------------------------------------------- Behaviour

void Behaviour::set_enabled(bool e) {
    if (enabled_ == e) return;
    CallOutScope scope;  // the callback may destroy this
    enabled_ = e;
    GameObject* go = gameObject();
    // Before Awake only the flag is stored; AddComponentShared() reads enabled_ after Awake and
    // sends OnEnable then.
    if (!go || IsDestroyed() || !awoken()) return;
    if (!go->activeInHierarchy()) return;
    // enableNotified_ keeps the two callbacks paired. It is set before the call, so an OnEnable
    // that disables its own behaviour still gets a matching OnDisable.
    if (e && !enableNotified_) {
        enableNotified_ = true;
        detail::CallGuarded(this, "OnEnable", [this] { OnEnable(); });
        // A behaviour that has already started is not queued for Start again when it is
        // re-enabled.
        if (!started_) detail::TheWorld().startQueue.push_back(Handle<Behaviour>(this));
    } else if (!e && enableNotified_) {
        enableNotified_ = false;
        detail::CallGuarded(this, "OnDisable", [this] { OnDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const {
    auto* go = gameObject();
    return enabled_ && go && go->activeInHierarchy() && !IsDestroyed();
}

// ---------------------------------------------------------------- MonoBehaviour

MonoBehaviour::~MonoBehaviour() {
    // Frames of unfinished routines are destroyed with their owner.
    for (auto& r : routines_) r->routine_.reset();
}

std::shared_ptr<Coroutine> MonoBehaviour::StartCoroutine(Routine routine) {
    if (!routine.valid()) return nullptr;
    GameObject* go = gameObject();
    if (IsDestroyed() || !go || !go->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + (go ? go->name() : std::string()) +
                        "' is inactive!");
        return nullptr;
    }
    auto c = std::make_shared<Coroutine>();
    c->routine_ = std::move(routine);
    // The behaviour owns the routine through routines_, so the link back is weak to avoid a cycle
    // that would keep both alive.
    c->owner_ = weak_from_this();
    // The promise needs this link before the first step, because await_transform() reads it to
    // find the running routine and its owner.
    c->routine_.handle().promise().state = c.get();
    routines_.push_back(c);
    detail::ListRoutineOwner(this);
    // The first step runs inside this call, so the returned coroutine may already be done.
    ResumeRoutine(c);
    return c;
}

void MonoBehaviour::StopAllCoroutines() {
    // Works on a copy, since destroying a frame runs the destructors of its locals, and those may
    // change routines_.
    auto list = routines_;
    for (auto& c : list) {
        // A routine that is running cannot have its frame destroyed under it. It is marked done
        // and stays listed; ResumeRoutine() finishes it once the step has returned.
        if (c->running_) { c->done_ = true; continue; }
        c->done_ = true;
        c->routine_.reset();
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& c) { return !c->running_; }),
                    routines_.end());
}

void MonoBehaviour::ResumeRoutine(const std::shared_ptr<Coroutine>& c) {
    if (c->done_ || !c->routine_.valid()) return;
    // The step may destroy this behaviour: its memory and the routine's frame stay until the step
    // has returned and the routine is finished below.
    CallOutScope scope;
    auto h = c->routine_.handle();
    auto keep = c;  // the routine may stop itself or its owner while it runs
    c->running_ = true;
    {
        StackFrameScope frame(std::string(TypeName()) + ".Routine");
        h.resume();
    }
    c->running_ = false;
    auto& pr = h.promise();
    // An exception ends the routine and is logged here instead of reaching the caller.
    // FinishRoutine() still runs, so a routine awaiting this one goes on as after a normal end.
    if (pr.error) {
        std::exception_ptr e = pr.error;
        pr.error = nullptr;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Debug::LogException(std::string(TypeName()) + ": " + ex.what());
        } catch (...) {
            Debug::LogException(std::string(TypeName()) + ": unknown exception in a routine");
        }
        FinishRoutine(c);
        return;
    }
    // done_ is already set here when the step stopped its own routine, for example through
    // StopAllCoroutines().
    if (c->done_ || h.done()) { FinishRoutine(c); return; }
    c->yieldFrame_ = detail::TheWorld().frameCount;
    // Both waits store their end in resumeAt_, but on different clocks: world time here, real time
    // below. The value can only be compared once the kind of wait is known.
    if (auto* s = std::get_if<WaitForSeconds>(&pr.wait)) c->resumeAt_ = detail::TheWorld().time + s->seconds;
    if (auto* s = std::get_if<WaitForSecondsRealtime>(&pr.wait)) c->resumeAt_ = Time::realtimeSinceStartup() + s->seconds;
}

void MonoBehaviour::FinishRoutine(const std::shared_ptr<Coroutine>& c) {
    c->done_ = true;
    c->routine_.reset();
    routines_.erase(std::remove(routines_.begin(), routines_.end(), c), routines_.end());
    // A parent is resumed at once, within this call, and only while its current wait names this
    // very child. A parent that has been stopped, or whose behaviour is gone, is left alone.
    if (auto parent = c->parent_.lock()) {
        if (!parent->done_ && parent->routine_.valid()) {
            auto& pw = parent->routine_.handle().promise().wait;
            if (auto* n = std::get_if<detail::WaitNested>(&pw); n && n->child == c) {
                if (auto* owner = parent->owner()) owner->ResumeRoutine(parent);
            }
        }
    }
}

MonoBehaviour* Coroutine::owner() const {
    auto o = owner_.lock();
    if (!o || o->IsDestroyed()) return nullptr;
    // The cast holds because owner_ is set only from a MonoBehaviour, in StartCoroutine() and in
    // await_transform().
    return static_cast<MonoBehaviour*>(o.get());
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(std::shared_ptr<Coroutine> running) {
    // A routine stopped meanwhile (its behaviour destroyed or deactivated) suspends here and ends.
    const bool stopped = state && state->done_;
    // Nothing to wait for: the awaiting routine continues straight away unless it has been stopped
    // itself.
    if (!running || running->done()) return Awaiter{this, std::monostate{}, !stopped};
    running->parent_ = state ? state->weak_from_this() : std::weak_ptr<Coroutine>{};
    return Awaiter{this, detail::WaitNested{std::move(running)}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
    MonoBehaviour* owner = state && !state->done_ ? state->owner() : nullptr;
    // Without an owner the nested routine is not run. A promise that has no coroutine state
    // continues, while a stopped routine or one whose behaviour is gone suspends.
    if (!owner) return Awaiter{this, std::monostate{}, !state};
    // Start the child without running it, link it, then run its first step.
    auto c = std::make_shared<Coroutine>();
    c->routine_ = std::move(nested);
    c->owner_ = owner->weak_from_this();
    c->routine_.handle().promise().state = c.get();
    c->parent_ = state->weak_from_this();
    owner->routines_.push_back(c);
    // The parent's wait does not name this child yet, so a child that ends in its first step does
    // not resume the parent from FinishRoutine(). The done() check below lets the parent continue
    // instead.
    owner->ResumeRoutine(c);
    // The child's step may have stopped this routine too (its behaviour destroyed): then suspend.
    if (c->done()) return Awaiter{this, std::monostate{}, !state->done_};
    return Awaiter{this, detail::WaitNested{c}};
}

void MonoBehaviour::Invoke(const std::string& method, float delay) {
    // The rate of -1 marks a single call; InvokeRepeating() refuses rates of zero or less, so the
    // two cannot be confused. A negative delay counts as zero.
    timed_.push_back({method, detail::TheWorld().time + std::max(0.0f, delay), -1, false});
    detail::ListRoutineOwner(this);
}

void MonoBehaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (rate <= 0) {
        Debug::LogError("InvokeRepeating: the repeat rate must be greater than zero.");
        return;
    }
    timed_.push_back({method, detail::TheWorld().time + std::max(0.0f, delay), rate, false});
    detail::ListRoutineOwner(this);
}

// Entries are flagged and left in place, so cancelling does not shift or invalidate timed_.
// IsInvoking() has to skip the flagged ones for that reason.
void MonoBehaviour::CancelInvoke() { for (auto& t : timed_) t.cancelled = true; }
void MonoBehaviour::CancelInvoke(const std::string& method) {
    for (auto& t : timed_) if (t.method == method) t.cancelled = true;
}
bool MonoBehaviour::IsInvoking(const std::string& method) const {
    for (auto& t : timed_) if (!t.cancelled && t.method == method) return true;
    return false;
}

void MonoBehaviour::RegisterMethod(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }

bool MonoBehaviour::CallMethodByName(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    // Calls a copy, because the method may register itself again and so replace the stored
    // function while it runs.
    auto fn = it->second;
    fn();
    return true;
}

// ---------------------------------------------------------------- Transform

void Transform::PruneChildren() const {
    // The const readers call this too, hence the cast. Even a plain childCount() can therefore
    // invalidate iterators into children_.
    auto& ch = const_cast<std::vector<Handle<Transform>>&>(children_);
    ch.erase(std::remove_if(ch.begin(), ch.end(), [](const Handle<Transform>& h) { return !h; }), ch.end());
}

// Returns a snapshot, so a caller may reparent or remove children while looping over it.
std::vector<Transform*> Transform::children() const {
    PruneChildren();
    std::vector<Transform*> out;
    out.reserve(children_.size());
    for (auto& h : children_) out.push_back(h.get());
    return out;
}

int Transform::childCount() const { PruneChildren(); return static_cast<int>(children_.size()); }

Transform* Transform::GetChild(int index) const {
    PruneChildren();
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        throw std::out_of_range("Transform child out of bounds");
    }
    return children_[index].get();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "A//B" equals "A/B" and an empty path yields this
        // transform. The first child with a matching name is taken without backtracking: a second
        // child called A is not searched.
        if (seg.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children())
            if (c->name() == seg) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
    // A transform counts as its own child here; SetParent() relies on that to refuse itself as
    // parent.
    for (const Transform* t = this; t; t = t->parent()) if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    Transform* p = parent();
    if (!p) {
        // Roots have no parent list to look in, so their index is the position among the scene's
        // root objects.
        auto roots = gameObject()->scene().GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i) if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto ch = p->children();
    for (size_t i = 0; i < ch.size(); ++i) if (ch[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    Transform* p = parent();
    if (!p) return;
    p->PruneChildren();
    auto& ch = p->children_;
    auto it = std::find_if(ch.begin(), ch.end(), [this](const Handle<Transform>& h) { return h.get() == this; });
    if (it == ch.end()) return;
    Handle<Transform> self = *it;
    ch.erase(it);
    // The limit is the list without this entry. With 4 children, index 4 or 9 becomes 3, the last
    // place, which is what SetAsLastSibling() counts on.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, self);
}

void Transform::SetAsLastSibling() {
    if (Transform* p = parent()) SetSiblingIndex(p->childCount());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent()) return;
    // A cycle would make the walks up the parent chain, such as root(), run forever.
    if (p && p->IsChildOf(this)) {
        Debug::LogError("Cannot make a transform a child of itself or of one of its children.");
        return;
    }
    GameObject* go = gameObject();
    // The active state and world pose must be read before the links change, as they depend on the
    // old parent.
    bool wasActive = go->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    if (Transform* old = parent()) {
        old->PruneChildren();
        auto& ch = old->children_;
        ch.erase(std::remove_if(ch.begin(), ch.end(), [this](const Handle<Transform>& h) { return h.get() == this; }),
                 ch.end());
    }
    parent_ = Handle<Transform>(p);
    if (p) {
        p->children_.push_back(Handle<Transform>(this));
        detail::SetObjectScene(go, p->gameObject()->sceneHandle());
    }
    if (worldPositionStays) {
        // Converts through the new parent, so parent_ has to be set by now. The local scale is
        // kept as it is, so the world size changes when the parents' scales differ.
        set_position(wp);
        set_rotation(wr);
    }
    OnTransformChanged();
    go->RefreshActiveInHierarchy();
    bool nowActive = go->activeInHierarchy();
    // The flags of the whole subtree are settled before this point, and callbacks follow only when
    // the effective state really changed.
    if (wasActive && !nowActive) detail::DeactivateTree(go);
    else if (!wasActive && nowActive) detail::ActivateTree(go);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies the scales axis by axis and leaves rotations out of account.
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Parents multiply from the left, so the innermost rotation is applied first.
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::set_rotation(const Quaternion& world) {
    Transform* p = parent();
    set_localRotation(p ? p->rotation().Inverse() * world : world);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then offset: with scale 2 and position (10,0,0), the unrotated point
    // (1,0,0) becomes (12,0,0) in the parent's space.
    Vector3 v = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    if (Transform* p = parent()) return p->TransformPoint(v);
    return v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 v = world;
    if (Transform* p = parent()) v = p->InverseTransformPoint(world);
    v = localRotation_.Inverse() * (v - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
    // The parent converts the position, so a transform's own scale and rotation do not affect
    // where it stands.
    if (Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::set_position(const Vector3& world) {
    Transform* p = parent();
    set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::CopyFrom(const Transform& old) {
    localPosition_ = old.localPosition_;
    localRotation_ = old.localRotation_;
    localScale_ = old.localScale_;
}

// ---------------------------------------------------------------- Quaternion

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    auto axis = [](float deg, int a) {
        // A quaternion holds the half angle, hence 360 and not 180: 90 degrees gives about 0.785
        // radians.
        float h = deg * 3.14159265358979f / 360.0f;
        float s = std::sin(h), c = std::cos(h);
        Quaternion q{0, 0, 0, c};
        (a == 0 ? q.x : a == 1 ? q.y : q.z) = s;
        return q;
    };
    // z first, then x, then y
    return axis(ey, 1) * axis(ex, 0) * axis(ez, 2);
}

Vector3 Quaternion::eulerAngles() const {
    const float r2d = 180.0f / 3.14159265358979f;
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin gives NaN, so the pitch is held at 90
    // degrees with the matching sign.
    float ex = std::abs(sinx) >= 1 ? std::copysign(90.0f, sinx) : std::asin(sinx) * r2d;
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * r2d;
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * r2d;
    // Brings angles into 0 up to 360: -30 becomes 330. Values from 359.9995 become 0, so rounding
    // noise just below zero does not read as a full turn.
    auto norm = [](float a) { a = std::fmod(a, 360.0f); if (a < 0) a += 360.0f; if (a >= 359.9995f) a = 0; return a; };
    return {norm(ex), norm(ey), norm(ez)};
}

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& w = detail::TheWorld();
    std::shared_ptr<GameObject> go(new GameObject());
    go->set_name(std::move(name));
    go->scene_ = w.activeScene;
    // The table holds the owning reference, which is why a raw pointer can be returned.
    w.objects[go->GetInstanceID()] = go;
    auto t = std::make_shared<Transform>();
    t->gameObject_ = Handle<GameObject>(go.get());
    // Set directly, as the built-in transform does not go through AddComponentShared() and gets no
    // Awake call.
    t->awoken_ = true;
    go->components_.push_back(t);
    go->transform_ = Handle<Transform>(t.get());
    // Comes last because SetParent() uses the transform and its back link. It also moves the
    // object from the active scene to the parent's scene.
    if (parent) go->transform()->SetParent(parent, false);
    return go.get();
}

GameObject::~GameObject() = default;

void GameObject::ReplaceTransform(const std::shared_ptr<Transform>& t) {
    Transform* old = transform();
    t->CopyFrom(*old);
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    for (auto& ch : t->children_) if (Transform* c = ch.get()) c->parent_ = Handle<Transform>(t.get());
    if (Transform* p = old->parent()) {
        // The parent's entry is overwritten in place, so the sibling order survives the exchange.
        for (auto& ch : p->children_) if (ch.get() == old) ch = Handle<Transform>(t.get());
    }
    old->MarkDestroyed();
    // The next line drops the owning reference in components_, while callers further up may still
    // be using the old transform.
    KeepUntilCallOutEnds(old->shared_from_this());
    for (auto& c : components_) if (c.get() == old) c = t;
    transform_ = Handle<Transform>(t.get());
}

Component* GameObject::AddComponentShared(std::shared_ptr<Component> c) {
    if (!c || IsDestroyed()) return nullptr;
    CallOutScope scope;  // Awake and OnEnable may destroy this object
    c->gameObject_ = Handle<GameObject>(this);
    // A Transform takes the place of the existing one, so an object keeps a single transform. This
    // path sends neither Awake nor OnEnable.
    if (auto t = std::dynamic_pointer_cast<Transform>(c)) {
        ReplaceTransform(t);
        t->awoken_ = true;
        return t.get();
    }
    components_.push_back(c);
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) detail::RegisterBehaviour(b);
    auto& w = detail::TheWorld();
    if (w.suspendActivation == 0 && activeInHierarchy()) {
        // Set before the call so that set_enabled() works inside Awake. Such a call may already
        // have sent OnEnable, which is why enableNotified_ is tested below.
        c->awoken_ = true;
        detail::CallGuarded(c.get(), "Awake", [&] { c->Awake(); });
        if (c->IsDestroyed()) return nullptr;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabled_ && !b->enableNotified_ && activeInHierarchy()) {
            b->enableNotified_ = true;
            detail::CallGuarded(b, "OnEnable", [b] { b->OnEnable(); });
            w.startQueue.push_back(Handle<Behaviour>(b));
        }
    }
    return c->IsDestroyed() ? nullptr : c.get();
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_) if (!c->IsDestroyed() && c->IsA(typeName)) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : components_) if (!c->IsDestroyed()) out.push_back(c.get());
    return out;
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    GameObject* above = p ? p->gameObject() : nullptr;
    // Reads the parent's cached flag, so a parent has to be refreshed before its children; the
    // recursion below keeps that order.
    bool now = activeSelf_ && (!above || above->activeInHierarchy_);
    // The descendants' flags follow from this one: unchanged here, unchanged below.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (t)
        for (Transform* c : t->children())
            if (GameObject* g = c->gameObject()) g->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    // Under an inactive parent, SetActive(true) changes only activeSelf_: the state is false
    // before and after, and no callback runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (was && !now) detail::DeactivateTree(this);
    else if (!was && now) detail::ActivateTree(this);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (GameObject* go : AllGameObjects())
            if (go->name() == nameOrPath && go->activeInHierarchy()) return go;
        return nullptr;
    }
    bool rootOnly = !nameOrPath.empty() && nameOrPath[0] == '/';
    std::string_view path = rootOnly ? nameOrPath.substr(1) : nameOrPath;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // "A/B/C" splits into first "A" and rest "B/C". Unlike Transform::Find(), this goes on to the
    // next object named A when the rest is not found. A leading slash limits the start to roots.
    for (GameObject* go : AllGameObjects()) {
        if (go->name() != first || !go->activeInHierarchy()) continue;
        if (rootOnly && go->transform()->parent()) continue;
        // An empty rest, as in "/A", returns the starting object itself.
        Transform* t = go->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : AllGameObjects())
        if (go->tag_ == tag && go->activeInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllGameObjects())
        if (go->tag_ == tag && go->activeInHierarchy()) out.push_back(go);
    return out;
}

Scene GameObject::scene() const { return Scene{scene_}; }

std::vector<GameObject*> AllGameObjects() {
    std::vector<GameObject*> out;
    auto& w = detail::TheWorld();
    out.reserve(w.objects.size());
    // An object can be marked destroyed while it is still in the table, so it is filtered out here
    // for the searches above.
    for (auto& [id, go] : w.objects) if (!go->IsDestroyed()) out.push_back(go.get());
    return out;
}

}  // namespace engine
