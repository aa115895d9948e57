/*
 * Turns JSON text into live object trees and keeps the world's list of scenes. Scene loading and
 * template instantiation meet in BuildRoots, which checks the data, creates the objects, reads
 * component fields once every object exists, and activates the roots last. While fields are read,
 * a SerializationContext turns references into objects, components and assets. Scenes, the active
 * scene, queued loads and load handlers live in TheWorld(), while component factories and the
 * asset resolver are function-local statics, to be filled before data naming them is built.
 * Background loads are only queued until AdvanceSceneLoads runs them through the same path as
 * immediate ones.
 */
#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/JsonData.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Serialization.h"
#include "engine/detail/World.h"
#include "engine/ui/JsonFields.h"

namespace engine {

using detail::TheWorld;

// ---------------------------------------------------------------- Scene

bool Scene::IsValid() const { return detail::FindScene(handle) != nullptr; }
// A Scene holds just a handle, so each getter looks the record up again. Once the scene is removed
// they return "", false or -1 instead of touching a dead record.
std::string Scene::name() const { auto* s = detail::FindScene(handle); return s ? s->name : ""; }
std::string Scene::path() const { auto* s = detail::FindScene(handle); return s ? s->path : ""; }
bool Scene::isLoaded() const { auto* s = detail::FindScene(handle); return s && s->loaded; }
int Scene::buildIndex() const { auto* s = detail::FindScene(handle); return s ? s->buildIndex : -1; }
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

// Roots are not stored anywhere: every call scans all objects for this handle and no parent, and
// rootCount() pays the same cost. The result is a separate vector, so RemoveScene can destroy
// objects while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : AllGameObjects())
        if (go->sceneHandle() == handle && !go->transform()->parent()) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- Serialization

namespace {

// Built on first use, so registering from another file's static initialiser works. The transparent
// std::less<> lets find() take a string_view without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Registry() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> r;
    return r;
}

// Starts as an empty std::function, which ResolveAsset tests for before calling.
AssetResolver& Resolver() {
    static AssetResolver r;
    return r;
}


// The data pointers refer into the caller's JSON, which must stay alive and unmodified until the
// fields have been read.
struct Built {
    GameObject* go;
    const nlohmann::json* data;
    // With direct false, data is the whole component entry and its values sit under "fields"; the
    // transform entry has no such wrapper, so it sets direct.
    struct Entry { Component* c; const nlohmann::json* data; bool direct; };  // direct: data are the fields
    std::vector<Entry> comps;
};

// Checks the types of every field an object entry and its children hold, so that building cannot
// fail half-way; error names the object and the field. Data nest no deeper than json_data::kMaxDepth.
bool CheckObject(const nlohmann::json& d, const std::string& where, std::string& error) {
    if (!d.is_object()) {
        error = where + " is " + json_data::Kind(d) + ", not an object";
        return false;
    }
    // Errors use the position until the name is known, then the name, so a nameless child reads "a
    // child of object 'UIRoot'".
    std::string name = where;
    if (auto it = d.find("name"); it != d.end()) {
        if (!it->is_string()) {
            error = "field 'name' of " + where + " is " + json_data::Kind(*it) + ", not text";
            return false;
        }
        name = "object '" + it->get<std::string>() + "'";
    }
    // Pairs each optional key with the json type test it must pass. An absent key is fine; a
    // present one of the wrong type fails, so "layer": 2.0 is refused because it parses as a
    // float.
    struct Want { const char* key; bool (nlohmann::json::*ok)() const noexcept; const char* kind; };
    static const Want wants[] = {
        {"tag", &nlohmann::json::is_string, "text"},
        {"layer", &nlohmann::json::is_number_integer, "a whole number"},
        {"active", &nlohmann::json::is_boolean, "a boolean"},
        {"transform", &nlohmann::json::is_object, "an object"},
        {"components", &nlohmann::json::is_array, "a list"},
        {"children", &nlohmann::json::is_array, "a list"},
    };
    for (const Want& w : wants) {
        auto it = d.find(w.key);
        if (it != d.end() && !((*it).*w.ok)()) {
            error = "field '" + std::string(w.key) + "' of " + name + " is " + json_data::Kind(*it) + ", not " + w.kind;
            return false;
        }
    }
    // Runs after the type table because get() throws on a non-number. Reading 64 bits keeps a
    // large value from wrapping into range: 31 passes, 32 and 4294967296 fail.
    if (auto it = d.find("layer"); it != d.end() && (it->get<int64_t>() < 0 || it->get<int64_t>() > 31)) {
        error = "field 'layer' of " + name + " is outside 0..31";
        return false;
    }
    if (auto it = d.find("components"); it != d.end()) {
        // Reports the first problem of an entry only. What is inside "fields" is left to the
        // component's Deserialize, whose exceptions BuildRoots catches.
        for (const auto& cd : *it) {
            std::string bad;
            if (!cd.is_object()) bad = "a component entry is " + std::string(json_data::Kind(cd)) + ", not an object";
            else if (auto t = cd.find("type"); t != cd.end() && !t->is_string())
                bad = "field 'type' of a component is " + std::string(json_data::Kind(*t)) + ", not text";
            else if (auto e = cd.find("enabled"); e != cd.end() && !e->is_boolean())
                bad = "field 'enabled' of a component is " + std::string(json_data::Kind(*e)) + ", not a boolean";
            else if (auto f = cd.find("fields"); f != cd.end() && !f->is_object())
                bad = "field 'fields' of a component is " + std::string(json_data::Kind(*f)) + ", not an object";
            if (!bad.empty()) {
                error = bad + " (on " + name + ")";
                return false;
            }
        }
    }
    if (auto it = d.find("children"); it != d.end()) {
        for (const auto& c : *it)
            if (!CheckObject(c, "a child of " + name, error)) return false;
    }
    return true;
}

// Builds one checked object entry and its children (CheckObject first).
GameObject* BuildTree(const nlohmann::json& d, Transform* parent, std::vector<Built>& out) {
    // value() supplies the default for a missing key but throws on a wrong type, which is why
    // CheckObject has to come first.
    GameObject* go = GameObject::Create(d.value("name", std::string("GameObject")), nullptr);
    if (parent) go->transform()->SetParent(parent, false);
    go->set_tag(d.value("tag", std::string("Untagged")));
    go->set_layer(d.value("layer", 0));
    if (!d.value("active", true)) go->SetActive(false);
    Built b{go, &d, {}};
    if (auto it = d.find("components"); it != d.end()) {
        for (auto& cd : *it) {
            std::string type = cd.value("type", std::string());
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                Debug::LogWarning("Unknown component type '" + type + "' on object '" + go->name() + "'");
                // An unknown type costs only that component; the object, its other components and
                // its children are still built.
                continue;
            }
            // Set before the component is attached, so the object never holds it with the wrong
            // enabled state.
            if (auto* beh = dynamic_cast<Behaviour*>(c.get())) beh->set_enabled(cd.value("enabled", true));
            Component* added = go->AddComponentShared(c);
            if (added) b.comps.push_back({added, &cd, false});
        }
    }
    if (auto it = d.find("transform"); it != d.end()) {
        // Put in front so that the object's own transform is set before its other components read
        // their fields.
        b.comps.insert(b.comps.begin(), Built::Entry{go->transform(), &*it, true});
    }
    // Added before the children, which makes the later field pass run parent first: root, first
    // child, that child's children, then the second child.
    out.push_back(b);
    if (auto it = d.find("children"); it != d.end()) {
        for (auto& cd : *it) BuildTree(cd, go->transform(), out);
    }
    return go;
}

// Builds several roots, reads their fields, then activates them.
bool BuildRoots(const std::vector<const nlohmann::json*>& roots, Transform* parent, int scene, const std::string& source,
                std::vector<GameObject*>& made, std::string* error) {
    // Every root is checked before the first is created, so a bad second root does not leave a
    // built first one behind. Depth is tested first because CheckObject and BuildTree recurse once
    // per level.
    for (auto* r : roots) {
        if (!json_data::WithinDepth(*r)) {
            if (error) *error = "objects nested deeper than " + std::to_string(json_data::kMaxDepth) + " levels";
            return false;
        }
        std::string why;
        if (!CheckObject(*r, "an object entry", why)) {
            if (error) *error = why;
            return false;
        }
    }
    auto& w = TheWorld();
    // A nonzero scene becomes the active one for the duration of the build; 0 keeps the current
    // one, as the template paths do.
    int savedActive = w.activeScene;
    if (scene) w.activeScene = scene;
    // A counter, not a flag: a build started from inside another build's Deserialize must not lift
    // the outer suspension. Each increment needs the matching decrement below.
    ++w.suspendActivation;
    std::vector<Built> built;
    bool ok = true;
    try {
        for (auto* r : roots) {
            made.push_back(BuildTree(*r, parent, built));
        }
        // Fields are read in a second pass, when all roots and children exist, so a reference may
        // name an object that comes later in the data.
        if (ok) {
            for (auto& b : built) {
                // One context per object, so its errors list ends with the object; what remains is
                // the warning each error logs.
                SerializationContext ctx(b.go->transform()->root()->gameObject(), source);
                for (auto& [c, cd, direct] : b.comps) {
                    const nlohmann::json* fields = cd;
                    if (!direct) {
                        auto f = cd->find("fields");
                        // Without "fields" Deserialize is not called and the component keeps the
                        // state its factory gave it.
                        if (f == cd->end()) continue;
                        fields = &*f;
                    }
                    try {
                        c->Deserialize(*fields, ctx);
                    } catch (const std::exception& e) {
                        // A throwing component loses only the rest of its own fields. The error is
                        // logged, ok stays true and the build goes on.
                        ctx.Error(std::string("field error on ") + std::string(c->TypeName()) + " of '" + b.go->name() +
                                  "': " + e.what());
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        ok = false;
    }
    // Undone on success and failure alike, before anything is activated. Activation therefore runs
    // with the caller's active scene, not the one switched to above.
    --w.suspendActivation;
    w.activeScene = savedActive;
    if (!ok) {
        // Cleared after destroying, so the caller is not left with pointers to dead objects.
        for (GameObject* go : made) Object::DestroyImmediate(go);
        made.clear();
        return false;
    }
    for (GameObject* go : made) {
        Handle<GameObject> h(go);
        // A root with "active": false, or one under an inactive parent, is built but not activated
        // here.
        if (h && go->activeInHierarchy()) detail::ActivateTree(go);
    }
    return true;
}

}  // namespace

void SerializationContext::Error(const std::string& e) {
    errors.push_back(e);
    Debug::LogWarning(source_.empty() ? e : source_ + ": " + e);
}

GameObject* SerializationContext::ResolveObject(const nlohmann::json& ref) const {
    // null is a valid way to say "no object" and logs nothing.
    if (ref.is_null()) return nullptr;
    // contains() must precede ref["ref"], because operator[] on a const json requires the key to
    // exist. The const_cast lets this const method append to errors; BuildRoots creates its
    // contexts non-const.
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
        const_cast<SerializationContext*>(this)->Error(std::string("bad object reference: ") + json_data::Kind(ref) +
                                                       ", not {\"ref\": path}");
        return nullptr;
    }
    std::string path = ref["ref"].get<std::string>();
    // A leading '/' means a path from a scene root; other paths are looked up below root_.
    if (!path.empty() && path[0] == '/') {
        if (GameObject* g = GameObject::Find(path)) return g;
        // an inactive object of the same scene
        std::string_view p(path);
        // For "/UIRoot/Panel/Title" this leaves "UIRoot/Panel/Title" with slash at 6, so first is
        // "UIRoot" and Find gets "Panel/Title". For "/UIRoot" there is no slash and the root
        // itself is the result.
        p.remove_prefix(1);
        size_t slash = p.find('/');
        std::string first(p.substr(0, slash));
        for (GameObject* r : root_->scene().GetRootGameObjects())
            if (r->name() == first) {
                Transform* t = slash == std::string_view::npos ? r->transform() : r->transform()->Find(p.substr(slash + 1));
                // When this root lacks the child the loop goes on, so several roots of the same
                // name are tried in turn.
                if (t) return t->gameObject();
            }
    } else if (root_) {
        if (Transform* t = root_->transform()->Find(path)) return t->gameObject();
    }
    const_cast<SerializationContext*>(this)->Error("unresolved object reference '" + path + "'");
    return nullptr;
}

Component* SerializationContext::ResolveComponent(const nlohmann::json& ref) const {
    GameObject* go = ResolveObject(ref);
    if (!go) return nullptr;
    // ref is known to be an object here, since ResolveObject has already returned nullptr for null
    // and malformed references.
    auto typeField = ref.find("component");
    if (typeField != ref.end() && !typeField->is_string()) {
        const_cast<SerializationContext*>(this)->Error(std::string("bad component name in a reference: ") +
                                                       json_data::Kind(*typeField) + ", not text");
        return nullptr;
    }
    // Leaving out "component" asks for the object's Transform.
    std::string type = typeField == ref.end() ? std::string("Transform") : typeField->get<std::string>();
    Component* c = go->GetComponent(type);
    if (!c) const_cast<SerializationContext*>(this)->Error("no component " + type + " on '" + go->name() + "'");
    return c;
}

// Accepts a plain path string or {"asset": path}; null means no asset and is not an error. The
// type is passed to the resolver as a hint, and ResolveAssetAs casts the result afterwards.
std::shared_ptr<Object> SerializationContext::ResolveAsset(const nlohmann::json& ref, std::string_view type) const {
    if (ref.is_null()) return nullptr;
    std::string path;
    if (ref.is_string()) path = ref.get<std::string>();
    else if (ref.is_object() && ref.contains("asset") && ref["asset"].is_string()) path = ref["asset"].get<std::string>();
    else {
        const_cast<SerializationContext*>(this)->Error(std::string("bad asset reference: ") + json_data::Kind(ref) +
                                                       ", not a path or {\"asset\": path}");
        return nullptr;
    }
    auto& r = Resolver();
    // With no resolver set, every path ends as "asset not found".
    std::shared_ptr<Object> a = r ? r(path, type) : nullptr;
    if (!a) const_cast<SerializationContext*>(this)->Error("asset not found: " + path);
    return a;
}

// Registering a name again replaces its earlier factory.
void ComponentRegistry::Register(const std::string& typeName, Factory f) { Registry()[typeName] = std::move(f); }

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto& r = Registry();
    auto it = r.find(typeName);
    if (it == r.end()) {
        // Transform is available without being registered, but a registered factory of that name
        // wins. Has() makes the same exception and must stay in step.
        if (typeName == "Transform") return std::make_shared<Transform>();
        return nullptr;
    }
    return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Registry().count(typeName) > 0 || typeName == "Transform"; }

// Passing an empty function removes the resolver. GetAssetResolver returns a reference to the same
// static, so a held reference sees later changes.
void SetAssetResolver(AssetResolver r) { Resolver() = std::move(r); }
const AssetResolver& GetAssetResolver() { return Resolver(); }

// Builds a single root in the current active scene. The empty source means warnings carry no file
// prefix.
GameObject* InstantiateFromJson(const nlohmann::json& data, Transform* parent, std::string* error) {
    std::vector<GameObject*> made;
    if (!BuildRoots({&data}, parent, 0, {}, made, error)) {
        if (error && error->empty()) *error = "malformed object data";
        return nullptr;
    }
    return made.empty() ? nullptr : made[0];
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string* error) {
    nlohmann::json j;
    std::string why;
    if (!json_data::Parse(text, j, why)) {
        if (error) *error = "object template: " + why;
        return nullptr;
    }
    if (!j.is_object()) {
        if (error) *error = "object template is not a JSON object";
        return nullptr;
    }
    // Checked here so that bad data fails when the template is parsed, not at its first
    // instantiation.
    if (!CheckObject(j, "the template's root", why)) {
        if (error) *error = "object template: " + why;
        return nullptr;
    }
    auto t = std::make_shared<ObjectTemplate>(std::move(j));
    // The name comes from data_, because j has been moved from by now.
    t->set_name(t->data_.value("name", std::string("ObjectTemplate")));
    return t;
}

// Reads data_ without changing it, so one template can be instantiated any number of times.
// Failures are logged and give nullptr.
GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    std::string err;
    std::vector<GameObject*> made;
    if (!BuildRoots({&data_}, parent, 0, "object template '" + name() + "'", made, &err) || made.empty()) {
        Debug::LogError("Instantiate failed: object template '" + name() + "': " + err);
        return nullptr;
    }
    return made[0];
}

GameObject* Instantiate(const ObjectTemplate& tpl, Transform* parent) { return tpl.Instantiate(parent); }

// Transform fields: position, rotation or euler, scale.
void Transform::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Vec3(f, "position", localPosition_);
    float q[4];
    if (fields::Floats(f, "rotation", q, 4, 4)) localRotation_ = {q[0], q[1], q[2], q[3]};
    // Read after "rotation", so "euler" wins when the data hold both.
    if (Vector3 e; fields::Vec3(f, "euler", e)) localRotation_ = Quaternion::Euler(e.x, e.y, e.z);
    fields::Vec3(f, "scale", localScale_);
    // The fields above are written straight to the members, so the change has to be announced by
    // hand, once for all of them.
    OnTransformChanged();
}

// ---------------------------------------------------------------- SceneManager

Scene SceneManager::GetActiveScene() { return Scene{TheWorld().activeScene}; }

// Refuses an unknown scene, one not yet loaded and the ddolScene, leaving the active scene as it
// was.
bool SceneManager::SetActiveScene(Scene s) {
    auto* d = detail::FindScene(s.handle);
    if (!d || !d->loaded || s.handle == TheWorld().ddolScene) return false;
    TheWorld().activeScene = s.handle;
    return true;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : TheWorld().scenes) if (s.handle != TheWorld().ddolScene) ++n;
    return n;
}

// Indexes count only what sceneCount() counts. If the list holds A, the ddolScene and B, index 1
// is B; a negative or too large index gives Scene{0}.
Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& s : TheWorld().scenes) {
        if (s.handle == TheWorld().ddolScene) continue;
        if (n++ == index) return Scene{s.handle};
    }
    return Scene{0};
}

// Names need not be unique, as additive loads can repeat one; the scene loaded earliest is
// returned.
Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : TheWorld().scenes) if (s.name == name && s.handle != TheWorld().ddolScene) return Scene{s.handle};
    return Scene{0};
}

// Fills path even when the file cannot be opened. A registered text gets a "registered:" label
// instead of a file path, which then shows up in error lines and as the scene's path.
static bool ReadSceneText(const std::string& name, std::string& text, std::string& path) {
    auto& w = TheWorld();
    if (auto it = w.registeredScenes.find(name); it != w.registeredScenes.end()) {
        text = it->second;
        path = "registered:" + name;
        return true;
    }
    // dataPath stands in when streamingAssetsPath is empty; "Launch" then becomes dataPath +
    // "/Scenes/Launch.json".
    std::string base = w.cfg.streamingAssetsPath.empty() ? w.cfg.dataPath : w.cfg.streamingAssetsPath;
    path = base + "/Scenes/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Reads the text but does not parse it, so a malformed scene counts as existing and its error
// appears only when it is loaded.
static bool SceneExists(const std::string& name) {
    std::string t, p;
    return ReadSceneText(name, t, p);
}

static void NotFound(const std::string& name) {
    Debug::LogError("Scene '" + name +
                    "' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not "
                    "been loaded.");
}

// Destroys a scene's objects and forgets the scene.
static void RemoveScene(int handle) {
    // Leaves activeScene alone: a caller that removes the active scene must choose another, as
    // UnloadScene and LoadSceneNow do.
    auto& w = TheWorld();
    for (GameObject* r : Scene{handle}.GetRootGameObjects()) Object::DestroyImmediate(r);
    w.scenes.erase(std::remove_if(w.scenes.begin(), w.scenes.end(), [handle](auto& s) { return s.handle == handle; }),
                   w.scenes.end());
}

// Works in a fixed order: read, parse and check, remove old scenes in Single mode, add the record,
// build, then call the handlers.
static bool LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto& w = TheWorld();
    std::string text, path;
    if (!ReadSceneText(name, text, path)) {
        NotFound(name);
        return false;
    }
    auto fail = [&](const std::string& why) {
        Debug::LogError("Scene '" + name + "' could not be read: " + path + ": " + why);
        return false;
    };
    nlohmann::json j;
    std::string why;
    if (!json_data::Parse(text, j, why)) return fail(why);
    if (!j.is_object()) return fail("not a JSON object");
    // Every field is checked before the loaded scenes change, so a bad file leaves them as they were.
    auto nameField = j.find("name");
    if (nameField != j.end() && !nameField->is_string())
        return fail(std::string("field 'name' is ") + json_data::Kind(*nameField) + ", not text");
    auto indexField = j.find("buildIndex");
    // The integer test comes first because get() would throw on text. The upper limit keeps the
    // later cast to int from overflowing.
    if (indexField != j.end() && (!indexField->is_number_integer() || indexField->get<int64_t>() < -1 ||
                                  indexField->get<int64_t>() > std::numeric_limits<int>::max()))
        return fail(std::string("field 'buildIndex' is ") + json_data::Kind(*indexField) + ", not a whole number from -1");
    // Points into j, which must not change until BuildRoots returns.
    std::vector<const nlohmann::json*> roots;
    if (auto it = j.find("objects"); it != j.end()) {
        if (!it->is_array()) return fail(std::string("field 'objects' is ") + json_data::Kind(*it) + ", not a list");
        for (auto& o : *it) {
            // BuildRoots checks again, but in Single mode the old scenes are gone by then.
            if (!CheckObject(o, "an object entry", why)) return fail(why);
            roots.push_back(&o);
        }
    }
    if (mode == LoadSceneMode::Single) {
        // Handles are collected first because RemoveScene erases from w.scenes, which would break
        // a loop over it. The ddolScene survives.
        std::vector<int> old;
        for (auto& s : w.scenes) if (s.handle != w.ddolScene) old.push_back(s.handle);
        for (int h : old) RemoveScene(h);
    }
    detail::SceneData sd;
    // Handles only count up, so one kept from a removed scene does not come to mean a newer scene.
    sd.handle = w.nextSceneHandle++;
    // The name in the data wins over the one asked for. Loading "start" whose data say "Launch"
    // gives a scene that GetSceneByName and UnloadScene find as "Launch".
    sd.name = nameField != j.end() ? nameField->get<std::string>() : name;
    sd.path = path;
    sd.buildIndex = indexField != j.end() ? static_cast<int>(indexField->get<int64_t>()) : -1;
    // Added before the build so that lookups of the new handle succeed while objects are created
    // and activated.
    w.scenes.push_back(sd);
    // An additive load keeps the active scene unless that scene no longer exists.
    if (mode == LoadSceneMode::Single || !detail::FindScene(w.activeScene)) w.activeScene = sd.handle;
    std::vector<GameObject*> made;
    std::string err;
    if (!BuildRoots(roots, nullptr, sd.handle, path, made, &err)) {
        Debug::LogError("Scene '" + name + "' could not be read: " + err);
        return false;
    }
    // Handlers run from a copied list, so one may subscribe or unsubscribe during the call without
    // breaking the loop. A handler removed by an earlier one is still called this time.
    std::vector<std::shared_ptr<SceneManager::SceneLoadedHandler>> hs;
    for (auto& [id, h] : w.sceneLoaded) hs.push_back(h);
    for (auto& h : hs) {
        // A throwing handler is logged and the rest still run.
        try {
            (*h)(Scene{sd.handle}, mode);
        } catch (const std::exception& e) {
            Debug::LogException(e.what());
        }
    }
    return true;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return LoadSceneNow(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Checked now so that a missing scene gives nullptr at once. The text is read again when the
    // load is carried out.
    if (!SceneExists(name)) {
        NotFound(name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    auto& w = TheWorld();
    // Both frame counts are fixed here, so a later SetAsyncLoadFrames affects only loads queued
    // after it.
    w.pendingLoads.push_back({op, name, mode, w.asyncLoadFrames, w.asyncLoadFrames});
    return op;
}

void AdvanceSceneLoads() {
    auto& w = TheWorld();
    if (w.pendingLoads.empty()) return;
    // Only the oldest load advances, one step per call; the others wait their turn.
    auto& l = w.pendingLoads.front();
    if (l.framesLeft > 0) --l.framesLeft;
    // Over 3 frames progress goes 0.3, 0.6, 0.9. The division relies on framesTotal being at least
    // 1, which SetAsyncLoadFrames ensures.
    float p = 0.9f * static_cast<float>(l.framesTotal - l.framesLeft) / static_cast<float>(l.framesTotal);
    detail::SetOpProgress(l.op.get(), std::min(p, 0.9f));
    // With allowSceneActivation false the load stays at the front at 0.9, holding back those
    // queued behind it.
    if (l.framesLeft > 0 || !l.op->allowSceneActivation) return;
    // Copied and taken off the queue before loading, because a callback during the load may queue
    // another and move the vector's elements. The copy also keeps the operation alive for
    // FinishOp.
    auto load = l;
    w.pendingLoads.erase(w.pendingLoads.begin());
    LoadSceneNow(load.name, load.mode);
    detail::FinishOp(load.op.get());
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& w = TheWorld();
    for (auto& s : w.scenes) {
        if (s.name != name || s.handle == w.ddolScene) continue;
        // RemoveScene erases the element s refers to, so the handle is saved first and the loop is
        // left by return. Only the first scene of that name is unloaded.
        int h = s.handle;
        RemoveScene(h);
        if (w.activeScene == h) {
            // The first remaining scene other than the ddolScene becomes active; with none left
            // the handle stays 0.
            w.activeScene = 0;
            for (auto& x : w.scenes) if (x.handle != w.ddolScene) { w.activeScene = x.handle; break; }
        }
        return true;
    }
    return false;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene s) {
    // A null object or a removed scene is ignored quietly, while a child object is refused with an
    // error line.
    if (!go || !s.IsValid()) return;
    if (go->transform()->parent()) {
        Debug::LogError("Gameobject is not a root in a scene");
        return;
    }
    detail::SetObjectScene(go, s.handle);
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler h) {
    auto& w = TheWorld();
    int id = w.nextHandlerId++;
    // Held by shared_ptr so that LoadSceneNow can keep a handler alive while it runs, even if it
    // removes itself. The returned id is what RemoveSceneLoaded needs.
    w.sceneLoaded[id] = std::make_shared<SceneLoadedHandler>(std::move(h));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { TheWorld().sceneLoaded.erase(id); }

size_t SceneManager::SceneLoadedCount() { return TheWorld().sceneLoaded.size(); }

// Replaces an earlier text of the same name and takes precedence over a file. It is not parsed
// until the scene is loaded.
void SceneManager::RegisterScene(const std::string& name, const std::string& jsonText) { TheWorld().registeredScenes[name] = jsonText; }

// Zero and negative counts become 1, which keeps the progress division valid.
void SceneManager::SetAsyncLoadFrames(int frames) { TheWorld().asyncLoadFrames = std::max(1, frames); }

}  // namespace engine
