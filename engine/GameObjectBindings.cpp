// Lua bindings of components, behaviours, scene objects and transforms.
#include "engine/GameObject.h"
#include "engine/Serialization.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Looks the component up by the type's name through the string overload, because a script's type
// argument carries a name and no C++ type for the GetComponent template.
Component* FindComponent(GameObject& go, const lua::TypeArg& t) { return go.GetComponent(t.name); }

// By-name counterpart of the GetComponentInChildren template: the object itself is tried first,
// then its subtree depth first. With includeInactive false, an inactive object ends its branch at
// once; its descendants are inactive in the hierarchy too, so nothing active is missed.
Component* FindInChildren(GameObject& go, const lua::TypeArg& t, bool includeInactive) {
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    if (Component* c = go.GetComponent(t.name)) return c;
    // A match deep under the first child wins over a direct hit on the second child, since each
    // branch is searched to its end before the next sibling.
    for (Transform* child : go.transform()->children())
        if (Component* c = FindInChildren(*child->gameObject(), t, includeInactive)) return c;
    return nullptr;
}

// Two different failures reach the script: a name the registry can't create throws, while a
// component the object refuses comes back as nullptr. Ownership moves to the object, so the
// returned pointer is not an owning one.
Component* AddComponentByType(GameObject& go, const lua::TypeArg& t) {
    auto c = ComponentRegistry::Create(t.name);
    if (!c) throw std::invalid_argument("AddComponent: no component type named " + t.name);
    return go.AddComponentShared(std::move(c));
}
}  // namespace

// The tag lambda returns by value, so a script receives its own string and not a reference into
// the object.
static void BindComponentClass() {
    lua::Class<Component>("Engine.Component")
        .Base<Object>()
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("tag", [](Component& c) { return c.tag(); })
        .Method("CompareTag", &Component::CompareTag)
        .Method("GetComponent", [](Component& c, const lua::TypeArg& t) -> Component* {
            // A component without a game object yields nullptr here; the test has to come before
            // the dereference.
            return c.gameObject() ? FindComponent(*c.gameObject(), t) : nullptr;
        });
}

// Only enabled has a setter. isActiveAndEnabled is derived state, so scripts change it through
// enabled or the object's SetActive.
static void BindBehaviourClass() {
    lua::Class<Behaviour>("Engine.Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
}

// Scripts can cancel and query timed calls and stop routines, but this binding gives them no way
// to start either. CancelInvoke is overloaded, so each form gets a lambda that selects one
// overload, which a bare member pointer could not do without a cast.
static void BindMonoBehaviourClass() {
    lua::Class<MonoBehaviour>("Engine.MonoBehaviour")
        .Base<Behaviour>()
        .Method("CancelInvoke", [](MonoBehaviour& m) { m.CancelInvoke(); })
        .Method("CancelInvoke", [](MonoBehaviour& m, const std::string& name) { m.CancelInvoke(name); })
        .Method("IsInvoking", &MonoBehaviour::IsInvoking)
        .Method("StopAllCoroutines", &MonoBehaviour::StopAllCoroutines);
}

// Construction goes through GameObject::Create, since the constructor is private; without a parent
// argument the new object becomes a root. Default arguments don't survive binding, so the forms
// with and without a name, and with and without includeInactive, are registered separately; the
// short GetComponentInChildren passes false. The active flags are read-only, leaving SetActive as
// the way to change them. The gameObject property returns the object itself, so a script can read
// it alike on an object or a component.
static void BindGameObjectClass() {
    lua::Class<GameObject>("Engine.GameObject")
        .Base<Object>()
        .CtorFn([] { return GameObject::Create(); })
        .CtorFn([](const std::string& name) { return GameObject::Create(name); })
        .Property("transform", &GameObject::transform)
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("tag", [](GameObject& g) { return g.tag(); }, [](GameObject& g, std::string t) { g.set_tag(std::move(t)); })
        .Property("layer", &GameObject::layer, &GameObject::set_layer)
        .Property("gameObject", [](GameObject& g) { return &g; })
        .Method("SetActive", &GameObject::SetActive)
        .Method("CompareTag", &GameObject::CompareTag)
        .Method("GetComponent", &FindComponent)
        .Method("GetComponentInChildren", [](GameObject& g, const lua::TypeArg& t) { return FindInChildren(g, t, false); })
        .Method("GetComponentInChildren", &FindInChildren)
        .Method("AddComponent", &AddComponentByType)
        .Static("Find", &GameObject::Find)
        .Static("FindWithTag", &GameObject::FindWithTag)
        .Static("FindGameObjectsWithTag", &GameObject::FindGameObjectsWithTag);
}

// The local getters return const references, so lambdas turn them into copies; editing a fetched
// vector in a script therefore leaves the transform alone until it is assigned back. Assignment
// goes through the setters, which for the local values also call OnTransformChanged. Assigning
// parent behaves like the one-argument SetParent: worldPositionStays is true, and only the
// two-argument form can choose false.
static void BindTransformClass() {
    lua::Class<Transform>("Engine.Transform")
        .Base<Component>()
        .Property("position", &Transform::position, &Transform::set_position)
        .Property("localPosition", [](Transform& t) { return t.localPosition(); }, &Transform::set_localPosition)
        .Property("rotation", &Transform::rotation, &Transform::set_rotation)
        .Property("localRotation", [](Transform& t) { return t.localRotation(); }, &Transform::set_localRotation)
        .Property("localScale", [](Transform& t) { return t.localScale(); }, &Transform::set_localScale)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles)
        .Property("lossyScale", &Transform::lossyScale)
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p); })
        .Property("childCount", &Transform::childCount)
        .Property("root", &Transform::root)
        .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p, true); })
        .Method("SetParent", [](Transform& t, Transform* p, bool worldPositionStays) { t.SetParent(p, worldPositionStays); })
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection);
}

// The order follows inheritance: Component comes before Behaviour and Transform, and Behaviour
// before MonoBehaviour. Keep it when adding a class, so that the type named in Base is already
// bound.
void BindGameObjectClasses() {
    BindComponentClass();
    BindBehaviourClass();
    BindMonoBehaviourClass();
    BindGameObjectClass();
    BindTransformClass();
}
