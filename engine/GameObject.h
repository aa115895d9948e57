#pragma once
// Scene objects, components, behaviours and transforms.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class SerializationContext;
struct Scene;
class Behaviour;

namespace detail {
// The behaviour whose base frame callback ran last (see Behaviour).
inline constinit thread_local const Behaviour* t_baseFrameCallback = nullptr;
}  // namespace detail

// Base of everything added to a scene object. Callbacks run on the main thread.
class Component : public Object {
    GLYPH_OBJECT(Component, Object)
public:
    GameObject* gameObject() const;
    Transform* transform() const;
    const std::string& name() const override;
    void set_name(std::string n) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Authored fields from a data file; the default ignores them.
    virtual void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) {}

    bool awoken() const { return awoken_; }

protected:
    friend class GameObject;
    friend class Engine;
    friend struct detail::Access;
    // Creation callback: runs inside AddComponent when the object is active, else when it first becomes active.
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    Handle<GameObject> gameObject_;
    bool awoken_ = false;
};

// A component that can be enabled and disabled and receives frame callbacks.
class Behaviour : public Component {
    GLYPH_OBJECT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);
    bool isActiveAndEnabled() const;

protected:
    friend class GameObject;
    friend class Engine;
    friend struct detail::Access;
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    // The frame callbacks; a type overrides those it has (at any access). The base ones only tell
    // the frame loop, when it calls them, that the type has none, so that it calls them no more:
    // being private, no override can call them.
    virtual void Update() { detail::t_baseFrameCallback = this; }
    virtual void LateUpdate() { detail::t_baseFrameCallback = this; }
    virtual void FixedUpdate() { detail::t_baseFrameCallback = this; }

    bool enabled_ = true;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool listedForRoutines_ = false;  // among the behaviours with routines or timed calls
    uint64_t seq_ = 0;  // registration order
};

// A behaviour that runs routines and timed calls of its methods by name.
class MonoBehaviour : public Behaviour {
    GLYPH_OBJECT(MonoBehaviour, Behaviour)
public:
    ~MonoBehaviour() override;
    // Runs the routine's first step at once; later steps run from the frame loop.
    std::shared_ptr<Coroutine> StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Calls the method registered under name after delay seconds (scaled), once or every rate seconds.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

protected:
    // Makes a method callable by name (Invoke, InvokeRepeating).
    void RegisterMethod(const std::string& name, std::function<void()> fn);
    // Calls a method by name; false when there is none.
    virtual bool CallMethodByName(const std::string& name);

private:
    friend class Engine;
    friend struct detail::Access;
    friend struct Routine::promise_type;
    struct TimedCall {
        std::string method;
        double due = 0;
        float rate = -1;  // < 0: once
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Coroutine>> routines_;
    std::vector<TimedCall> timed_;
    std::unordered_map<std::string, std::function<void()>> methods_;
    void ResumeRoutine(const std::shared_ptr<Coroutine>& c);
    void FinishRoutine(const std::shared_ptr<Coroutine>& c);
};

// Position, rotation and scale, and the object hierarchy. Every scene object has exactly one.
class Transform : public Component {
    GLYPH_OBJECT(Transform, Component)
public:
    Transform* parent() const { return parent_.get(); }
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Path of child names below this transform ("A/B"); inactive objects included.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* p) const;

    const Vector3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& v) { localPosition_ = v; OnTransformChanged(); }
    const Quaternion& localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q) { localRotation_ = q; OnTransformChanged(); }
    const Vector3& localScale() const { return localScale_; }
    void set_localScale(const Vector3& v) { localScale_ = v; OnTransformChanged(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 position() const;
    void set_position(const Vector3& world);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

    // Children in order (weak handles; destroyed ones are pruned).
    std::vector<Transform*> children() const;

protected:
    virtual void OnTransformChanged() {}
    // Called on the new transform when it takes the place of the old one on an object.
    virtual void CopyFrom(const Transform& old);

private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::Access;
    Handle<Transform> parent_;
    std::vector<Handle<Transform>> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    void PruneChildren() const;
};

// A scene object: name, tag, layer, active state, components, and a place in one scene.
class GameObject : public Object {
    GLYPH_OBJECT(GameObject, Object)
public:
    // A new active object at the root of the active scene (or under parent).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_.get(); }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        return AddComponentShared(std::move(c)) ? raw : nullptr;
    }
    // Adds an already made component (registry, templates). Returns it, or nullptr when refused.
    Component* AddComponentShared(std::shared_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (auto& c : components_) if (!c->IsDestroyed()) if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) if (!c->IsDestroyed()) if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* GetComponent(std::string_view typeName) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    std::vector<Component*> components() const;

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    Scene scene() const;
    int sceneHandle() const { return scene_; }

    // Active objects only. A name with "/" is a path from a root object ("UIRoot/LuanchLayer").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend struct detail::Access;
    friend class Transform;
    friend class Component;
    GameObject() = default;
    std::vector<std::shared_ptr<Component>> components_;
    Handle<Transform> transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // activeSelf_ of this object and of every live ancestor, kept up to date for the subtree
    // whenever an object's own flag or parent changes, or an ancestor is destroyed.
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    void ReplaceTransform(const std::shared_ptr<Transform>& t);
    void RefreshActiveInHierarchy();
};

// Active component of type T in the loaded scenes (first in creation order), else nullptr.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Every live scene object in creation order (internal walk used by the finders).
std::vector<GameObject*> AllGameObjects();

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllGameObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllGameObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform()->children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform()->children()) {
        auto sub = c->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}
template <class T> T* Component::GetComponent() const { auto* g = gameObject(); return g ? g->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool inc) const { auto* g = gameObject(); return g ? g->GetComponentInChildren<T>(inc) : nullptr; }
template <class T> T* Component::GetComponentInParent() const { auto* g = gameObject(); return g ? g->GetComponentInParent<T>() : nullptr; }

}  // namespace engine
