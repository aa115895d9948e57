// Lua bindings of the engine types scripts use first: objects, components, scene objects,
// transforms, the small value types, time, application, debug log and preference store.
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "engine/Serialization.h"
#include "binding/LuaEnv.h"
#include "binding/detail/Core.h"  // IsNull reads the box itself: a destroyed object has no live pointer
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// IsNull works on every engine object, also a destroyed one (where other members raise).
int IsNull(lua_State* L) {
    // The guard is set up before anything goes on the Lua stack, and the result count is returned
    // through it, so the count given to Results must match what was pushed.
    lua::StackGuard guard(L);
    // The function is registered with Raw, so it gets the Lua state and reads argument 1 itself. A
    // binding that took an Object& would need a live object before it could even ask the question.
    lua::detail::ObjectBox* b = lua::detail::ToBox(L, 1);
    // The order of the two tests matters: without a box there is nothing to call isNull on, so the
    // first test must come first. An argument that has no box therefore also reads as null, and no
    // error is raised for it here.
    lua_pushboolean(L, !b || b->isNull());
    return guard.Results(1);
}

// Shared by the GetComponent methods of Engine.GameObject and Engine.Component, so both look a
// type up by its name in the same way. It takes a reference, so a caller holding a pointer must
// check it first.
Component* FindComponent(GameObject& go, const lua::TypeArg& t) { return go.GetComponent(t.name); }

// Depth-first search that returns the first match: the object itself, then each child's whole
// subtree in child order. If A has children B and C, and B has a child D, the order is A, B, D, C,
// so a match on D wins over one on C. The recursion goes as deep as the hierarchy.
Component* FindInChildren(GameObject& go, const lua::TypeArg& t, bool includeInactive) {
    // This check runs before the object's own components are looked at, and it cuts off the whole
    // subtree. An inactive starting object therefore gives null even if it carries the component
    // itself. With includeInactive set, the state is not consulted at any level.
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    if (Component* c = go.GetComponent(t.name)) return c;
    // The child's game object is dereferenced directly, so the search relies on every child
    // transform belonging to one. The flag is passed down unchanged, which makes the same rule
    // hold at each level.
    for (Transform* child : go.transform()->children())
        if (Component* c = FindInChildren(*child->gameObject(), t, includeInactive)) return c;
    // Reached when neither this object nor anything searched below it matched. The caller one
    // level up then goes on with its next child.
    return nullptr;
}

// Creates the component from its type name through the registry, then hands it to the object.
// Scripts reach it as AddComponent on Engine.GameObject and get back what AddComponentShared
// returns.
Component* AddComponentByType(GameObject& go, const lua::TypeArg& t) {
    auto c = ComponentRegistry::Create(t.name);
    // An unknown name fails here, before the object is touched, so a failed call adds nothing to
    // it. The check must also stay ahead of the move below, which gives c away.
    if (!c) throw std::invalid_argument("AddComponent: no component type named " + t.name);
    return go.AddComponentShared(std::move(c));
}

// The general template is declared without a body, and bodies exist just for Vector2 and Vector3.
// Using it with another type, such as Vector4, does not build until a specialisation is added.
template <class V>
std::string VecText(const V& v);
// The specialisations must be declared before the class bindings below take their addresses for
// __tostring, which is what Lua's tostring calls.
template <>
std::string VecText(const Vector2& v) { return "(" + FormatArg(v.x).ToString("F2") + ", " + FormatArg(v.y).ToString("F2") + ")"; }
template <>
std::string VecText(const Vector3& v) {
    // Each component is formatted on its own with the same format as in the two-component version,
    // so the two texts differ just by the extra z part.
    return "(" + FormatArg(v.x).ToString("F2") + ", " + FormatArg(v.y).ToString("F2") + ", " + FormatArg(v.z).ToString("F2") + ")";
}
}  // namespace

// Root of the bound object classes: Component, ObjectTemplate and GameObject name Object as their
// base. The destroy functions take a pointer rather than a reference and do nothing on null. The
// two Destroy entries differ in argument count, the longer one passing a delay on. ToString gives
// the object's name, not its type.
static void BindObjectClass() {
    lua::Class<Object>("Engine.Object")
        .Raw("IsNull", &IsNull)
        .Property("name", [](Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Method("ToString", [](Object& o) { return o.name(); })
        .Static("Destroy", [](Object* o) { if (o) Object::Destroy(o); })
        .Static("Destroy", [](Object* o, float delay) { if (o) Object::Destroy(o, delay); })
        .Static("DestroyImmediate", [](Object* o) { if (o) Object::DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](Object* o) { if (o) Object::DontDestroyOnLoad(o); });
}

// Everything here but the lookup methods is read through getters without setters; in particular, a
// script changes the tag through the game object, whose tag property does have a setter.
static void BindComponentClass() {
    lua::Class<Component>("Engine.Component")
        .Base<Object>()
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("tag", [](Component& c) { return c.tag(); })
        .Method("CompareTag", &Component::CompareTag)
        .Method("GetComponent", [](Component& c, const lua::TypeArg& t) -> Component* {
            // A component without a game object gives null here, because FindComponent takes a
            // reference and could not be called.
            return c.gameObject() ? FindComponent(*c.gameObject(), t) : nullptr;
        });
}

// A script can switch enabled on and off, while isActiveAndEnabled is a result it can just read.
static void BindBehaviourClass() {
    lua::Class<Behaviour>("Engine.Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
}

// CancelInvoke is bound twice under one name: without an argument, and with the name of one call.
// The lambdas fix the argument list of each form.
static void BindMonoBehaviourClass() {
    lua::Class<MonoBehaviour>("Engine.MonoBehaviour")
        .Base<Behaviour>()
        .Method("CancelInvoke", [](MonoBehaviour& m) { m.CancelInvoke(); })
        .Method("CancelInvoke", [](MonoBehaviour& m, const std::string& name) { m.CancelInvoke(name); })
        .Method("IsInvoking", &MonoBehaviour::IsInvoking)
        .Method("StopAllCoroutines", &MonoBehaviour::StopAllCoroutines);
}

// Wait instructions that scripts hand to routines.
static void BindWaitClasses() {
    // These types carry no methods for scripts: a script builds one and hands it over. The two
    // timed ones keep the number given, so WaitForSeconds(0.5) holds 0.5, while the end-of-frame
    // one takes no argument.
    lua::Class<WaitForSeconds>("Engine.WaitForSeconds").CtorFn([](float s) { return WaitForSeconds{s}; });
    lua::Class<WaitForSecondsRealtime>("Engine.WaitForSecondsRealtime").CtorFn([](float s) { return WaitForSecondsRealtime{s}; });
    lua::Class<WaitForEndOfFrame>("Engine.WaitForEndOfFrame").CtorFn([] { return WaitForEndOfFrame{}; });
}

// An object's data kept as an asset (a prefab): a new object tree from it on each call.
static void BindObjectTemplateClass() {
    // The parent arrives as a pointer and is passed on as it is, with no null check in the
    // binding.
    lua::Class<ObjectTemplate>("Engine.ObjectTemplate")
        .Base<Object>()
        .Method("Instantiate", [](ObjectTemplate& t, Transform* parent) { return t.Instantiate(parent); });
}

// Both constructors go through GameObject::Create, with or without a name, so scripts make objects
// the same way as C++ code that calls it. The gameObject property returns the object itself, so a
// script can read it on a component or on an object alike. GetComponentInChildren with just a type
// skips inactive objects; the longer form takes the flag, so passing true searches them too.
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

// Assigning parent calls SetParent with one argument and so takes the C++ default for the second,
// whereas the one-argument script method passes true outright. Keep this in mind if that default
// is ever changed: the assignment would follow it and the method would not. Properties bound with
// a getter alone, such as lossyScale, childCount and root, cannot be assigned.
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

// Lua passes the operands of an operator in the order they were written, so v * 2 arrives as (v,
// 2), which is the form the __mul and __div functions take. Scripts therefore put the vector on
// the left.
static void BindVector2Class() {
    lua::Class<Vector2>("Engine.Vector2")
        .Ctor<>()
        .Ctor<float, float>()
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", &Vector2::magnitude)
        .StaticProperty("zero", &Vector2::zero)
        .StaticProperty("one", &Vector2::one)
        .Meta("__add", [](const Vector2& a, const Vector2& b) { return a + b; })
        .Meta("__sub", [](const Vector2& a, const Vector2& b) { return a - b; })
        .Meta("__mul", [](const Vector2& a, float s) { return a * s; })
        .Meta("__div", [](const Vector2& a, float s) { return a / s; })
        .Meta("__eq", [](const Vector2& a, const Vector2& b) { return a == b; })
        .Meta("__tostring", &VecText<Vector2>);
}

// The two-number constructor leaves z to the C++ type. Distance is worked out here as the length
// of the difference: for (1, 2, 3) and (1, 2, 8) the difference is (0, 0, -5) and the result 5.
// The operators follow the same operand order as those of Vector2, with a negation added.
static void BindVector3Class() {
    lua::Class<Vector3>("Engine.Vector3")
        .Ctor<>()
        .Ctor<float, float>()
        .Ctor<float, float, float>()
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::magnitude)
        .Property("normalized", &Vector3::normalized)
        .StaticProperty("zero", &Vector3::zero)
        .StaticProperty("one", &Vector3::one)
        .Static("Dot", &Vector3::Dot)
        .Static("Cross", &Vector3::Cross)
        .Static("Scale", &Vector3::Scale)
        .Static("Distance", [](const Vector3& a, const Vector3& b) { return (a - b).magnitude(); })
        .Meta("__add", [](const Vector3& a, const Vector3& b) { return a + b; })
        .Meta("__sub", [](const Vector3& a, const Vector3& b) { return a - b; })
        .Meta("__unm", [](const Vector3& a) { return -a; })
        .Meta("__mul", [](const Vector3& a, float s) { return a * s; })
        .Meta("__div", [](const Vector3& a, float s) { return a / s; })
        .Meta("__eq", [](const Vector3& a, const Vector3& b) { return a == b; })
        .Meta("__tostring", &VecText<Vector3>);
}

// Without __eq, Lua would compare two such values by identity, and two vectors with equal
// components would count as different. The same reason holds for the other value types bound here.
static void BindVector4Class() {
    lua::Class<Vector4>("Engine.Vector4")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Meta("__eq", [](const Vector4& a, const Vector4& b) { return a == b; });
}

// The two Euler forms end in the same C++ call, so Euler(0, 90, 0) and Euler(Vector3(0, 90, 0))
// give the same rotation. Angles belong there and not in the four-number constructor.
// Multiplication keeps the order of its operands, which matters because a * b and b * a are in
// general different rotations.
static void BindQuaternionClass() {
    lua::Class<Quaternion>("Engine.Quaternion")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::eulerAngles)
        .StaticProperty("identity", &Quaternion::identity)
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Static("Euler", [](const Vector3& e) { return Quaternion::Euler(e.x, e.y, e.z); })
        .Static("Inverse", [](const Quaternion& q) { return q.Inverse(); })
        .Meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Meta("__eq", [](const Quaternion& a, const Quaternion& b) { return a == b; });
}

// The three-number constructor leaves alpha to the C++ type; the four-number one sets it. White,
// black and clear have getters alone, so a script cannot replace them.
static void BindColorClass() {
    lua::Class<Color>("Engine.Color")
        .Ctor<>()
        .Ctor<float, float, float>()
        .Ctor<float, float, float, float>()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .StaticProperty("white", &Color::white)
        .StaticProperty("black", &Color::black)
        .StaticProperty("clear", &Color::clear)
        .Meta("__eq", [](const Color& a, const Color& b) { return a == b; });
}

// The edges and the centre are getters without setters. To move or resize a rectangle, a script
// writes x, y, width or height.
static void BindRectClass() {
    lua::Class<Rect>("Engine.Rect")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("xMin", &Rect::xMin)
        .Property("yMin", &Rect::yMin)
        .Property("xMax", &Rect::xMax)
        .Property("yMax", &Rect::yMax)
        .Property("center", &Rect::center)
        .Method("Contains", &Rect::Contains)
        .Meta("__eq", [](const Rect& a, const Rect& b) { return a == b; });
}

// Getters are bound by address rather than by value, so a script's read calls into Time instead of
// seeing a number fixed at binding. Just timeScale and fixedDeltaTime can be assigned.
static void BindTimeClass() {
    lua::Class<Time>("Engine.Time")
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("time", &Time::time)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("timeScale", &Time::timeScale, &Time::set_timeScale)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::set_fixedDeltaTime)
        .StaticProperty("fixedTime", &Time::fixedTime)
        .StaticProperty("frameCount", &Time::frameCount)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup);
}

// The paths and platform facts can be read but not assigned; targetFrameRate and runInBackground
// can be both. The target rate also sets the frame time of a run with fixedStep: at 50 frames per
// second each frame counts as 0.02 s.
static void BindApplicationClass() {
    lua::Class<Application>("Engine.Application")
        .StaticProperty("dataPath", &Application::dataPath)
        .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath)
        .StaticProperty("temporaryCachePath", &Application::temporaryCachePath)
        .StaticProperty("isEditor", &Application::isEditor)
        .StaticProperty("isPlaying", &Application::isPlaying)
        .StaticProperty("isFocused", &Application::isFocused)
        .StaticProperty("platform", &Application::platform)
        .StaticProperty("version", &Application::version)
        .StaticProperty("identifier", &Application::identifier)
        .StaticProperty("systemLanguage", &Application::systemLanguage)
        .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::set_targetFrameRate)
        .StaticProperty("runInBackground", &Application::runInBackground, &Application::set_runInBackground)
        .Static("Quit", &Application::Quit)
        .Static("OpenURL", &Application::OpenURL);
}

// The functions accept any number of arguments but write just the first: Log("a", "b") logs a. The
// empty check comes before a[0] is read, so a call without arguments logs an empty line instead of
// reading past the end.
static void BindDebugClass() {
    lua::Class<Debug>("Engine.Debug")
        .Static("Log", [](const lua::Rest<FormatArg>& a) { Debug::Log(a.empty() ? std::string() : a[0].ToString()); })
        .Static("LogWarning", [](const lua::Rest<FormatArg>& a) { Debug::LogWarning(a.empty() ? std::string() : a[0].ToString()); })
        .Static("LogError", [](const lua::Rest<FormatArg>& a) { Debug::LogError(a.empty() ? std::string() : a[0].ToString()); });
}

// The size is read through width and height but changed through SetResolution alone, as neither
// property has a setter.
static void BindScreenClass() {
    lua::Class<Screen>("Engine.Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("dpi", &Screen::dpi)
        .Static("SetResolution", &Screen::SetResolution);
}

static void BindSceneClass() {
    // The mode enum is registered along with the scene type because the longer load functions of
    // SceneManager, bound later, take it as an argument.
    lua::Enum<LoadSceneMode>("Engine.SceneManagement.LoadSceneMode")
        .Value("Single", LoadSceneMode::Single)
        .Value("Additive", LoadSceneMode::Additive);
    // Scene has its own equality, so scripts can compare two Scene values with == without needing
    // the same Lua value. The handle is a plain data member, given through a getter so that
    // scripts have no setter for it.
    lua::Class<Scene>("Engine.SceneManagement.Scene")
        .Property("name", &Scene::name)
        .Property("path", &Scene::path)
        .Property("isLoaded", &Scene::isLoaded)
        .Property("buildIndex", &Scene::buildIndex)
        .Property("rootCount", &Scene::rootCount)
        .Property("handle", [](Scene& s) { return s.handle; })
        .Method("IsValid", &Scene::IsValid)
        .Method("GetRootGameObjects", &Scene::GetRootGameObjects)
        .Meta("__eq", [](const Scene& a, const Scene& b) { return a == b; });
}

// Completion and progress are for reading; allowSceneActivation and priority are bound straight to
// the data members.
static void BindAsyncOperationClass() {
    lua::Class<AsyncOperation>("Engine.AsyncOperation")
        .Property("isDone", &AsyncOperation::isDone)
        .Property("progress", &AsyncOperation::progress)
        .Field("allowSceneActivation", &AsyncOperation::allowSceneActivation)
        .Field("priority", &AsyncOperation::priority);
}

// Each load function comes in two forms. The one with just a name leaves the mode to the C++
// default; the other passes the script's choice. The lambdas are needed because a function's
// address does not carry its default arguments.
static void BindSceneManagerClass() {
    lua::Class<SceneManager>("Engine.SceneManagement.SceneManager")
        .StaticProperty("sceneCount", &SceneManager::sceneCount)
        .Static("GetActiveScene", &SceneManager::GetActiveScene)
        .Static("SetActiveScene", &SceneManager::SetActiveScene)
        .Static("GetSceneAt", &SceneManager::GetSceneAt)
        .Static("GetSceneByName", &SceneManager::GetSceneByName)
        .Static("LoadScene", [](const std::string& name) { return SceneManager::LoadScene(name); })
        .Static("LoadScene", [](const std::string& name, LoadSceneMode mode) { return SceneManager::LoadScene(name, mode); })
        .Static("LoadSceneAsync", [](const std::string& name) { return SceneManager::LoadSceneAsync(name); })
        .Static("LoadSceneAsync", [](const std::string& name, LoadSceneMode mode) { return SceneManager::LoadSceneAsync(name, mode); })
        .Static("UnloadScene", &SceneManager::UnloadScene)
        .Static("MoveGameObjectToScene", &SceneManager::MoveGameObjectToScene);
}

// Load takes no type argument from scripts, so sprites have a function of their own.
static void BindResourcesClass() {
    lua::Class<Resources>("Engine.Resources")
        .Static("Load", [](const std::string& name) { return Resources::Load(name); })
        .Static("LoadSprite", [](const std::string& name) { return Resources::LoadSprite(name); });
}

// Mathf.SmoothDamp(current, target, velocity, smoothTime, deltaTime) -> value, velocity
static int MathfSmoothDamp(lua_State* L) {
    // Written against the raw Lua stack because the call has two results. The C++ function updates
    // the velocity in place, which a Lua number cannot do, so the new velocity goes back as a
    // second value. A script keeps it for the next frame: pos, vel = SmoothDamp(pos, target, vel,
    // 0.3, dt).
    lua::StackGuard guard(L);
    float v[5];
    // Lua counts arguments from 1 and the array from 0, so the velocity is argument 3 and lands in
    // v[2].
    for (int i = 0; i < 5; ++i) {
        // Each argument is checked before it is read. All five are required, deltaTime included,
        // and luaL_error does not return, so the computation below runs just with a full set.
        if (!lua::Conv<float>::Check(L, i + 1)) return luaL_error(L, "invalid arguments to Engine.Mathf.SmoothDamp");
        v[i] = lua::Conv<float>::Get(L, i + 1);
    }
    // This call must come before the pushes, since v[2] holds the old velocity until it returns.
    float out = Mathf::SmoothDamp(v[0], v[1], v[2], v[3], v[4]);
    // The push order is the result order seen by the script: value first, velocity second.
    lua::Conv<float>::Push(L, out);
    lua::Conv<float>::Push(L, v[2]);
    // Two values were pushed above; the count must change with them if a result is added.
    return guard.Results(2);
}

static void BindMathfClass() {
    // SmoothDamp uses StaticRaw because it reads and pushes its own Lua values, while
    // Approximately is an ordinary function whose arguments the binding converts.
    lua::Class<Mathf>("Engine.Mathf")
        .Static("Approximately", &Mathf::Approximately)
        .StaticRaw("SmoothDamp", &MathfSmoothDamp);
}

static void BindPlayerPrefsClass() {
    // The defaults fill the last argument when a script leaves it out, so GetInt("k") acts as
    // GetInt("k", 0). Engine::Shutdown also saves the store, so Save is for writing it out before
    // then.
    lua::Class<PlayerPrefs>("Engine.PlayerPrefs")
        .Static("GetInt", &PlayerPrefs::GetInt, lua::Defaults(0))
        .Static("SetInt", &PlayerPrefs::SetInt)
        .Static("GetFloat", &PlayerPrefs::GetFloat, lua::Defaults(0.0f))
        .Static("SetFloat", &PlayerPrefs::SetFloat)
        .Static("GetString", &PlayerPrefs::GetString, lua::Defaults(lua::none))
        .Static("SetString", &PlayerPrefs::SetString)
        .Static("HasKey", &PlayerPrefs::HasKey)
        .Static("DeleteKey", &PlayerPrefs::DeleteKey)
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);
}

// Single entry point of these bindings. The functions it calls are static to this source, so a new
// one has no effect until it is called from here.
void BindEngineClasses() {
    // Base classes are bound before the classes that name them: Object, then Component, Behaviour
    // and MonoBehaviour. Keep that order when adding a class.
    BindObjectClass();
    BindComponentClass();
    BindBehaviourClass();
    BindMonoBehaviourClass();
    BindObjectTemplateClass();
    BindWaitClasses();
    // Follows Object, its base; Transform comes next and builds on Component.
    BindGameObjectClass();
    BindTransformClass();
    BindVector2Class();
    BindVector3Class();
    BindVector4Class();
    BindQuaternionClass();
    BindColorClass();
    BindRectClass();
    BindTimeClass();
    BindApplicationClass();
    BindDebugClass();
    BindScreenClass();
    // Runs before the scene manager's binding, whose functions use the mode enum registered here.
    BindSceneClass();
    BindAsyncOperationClass();
    BindSceneManagerClass();
    BindPlayerPrefsClass();
    BindResourcesClass();
    BindMathfClass();
}
