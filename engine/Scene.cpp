#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Serialization.h"
#include "engine/detail/World.h"

namespace engine {

using detail::W;

// ---------------------------------------------------------------- Scene

bool Scene::IsValid() const { return detail::FindScene(handle) != nullptr; }
std::string Scene::name() const { auto* s = detail::FindScene(handle); return s ? s->name : ""; }
std::string Scene::path() const { auto* s = detail::FindScene(handle); return s ? s->path : ""; }
bool Scene::isLoaded() const { auto* s = detail::FindScene(handle); return s && s->loaded; }
int Scene::buildIndex() const { auto* s = detail::FindScene(handle); return s ? s->buildIndex : -1; }
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : AllGameObjects())
        if (go->sceneHandle() == handle && !go->transform()->parent()) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------- Serialization

namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Registry() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> r;
    return r;
}

AssetResolver& Resolver() {
    static AssetResolver r;
    return r;
}

Vector3 ReadVec3(const nlohmann::json& j, Vector3 def) {
    if (!j.is_array() || j.size() < 2) return def;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

struct Built {
    GameObject* go;
    const nlohmann::json* data;
    struct Entry { Component* c; const nlohmann::json* data; bool direct; };  // direct: data are the fields
    std::vector<Entry> comps;
};

GameObject* BuildTree(const nlohmann::json& d, Transform* parent, std::vector<Built>& out, std::string* error) {
    if (!d.is_object()) {
        if (error) *error = "object entry is not a JSON object";
        return nullptr;
    }
    GameObject* go = GameObject::Create(d.value("name", std::string("GameObject")), nullptr);
    if (parent) go->transform()->SetParent(parent, false);
    go->set_tag(d.value("tag", std::string("Untagged")));
    go->set_layer(d.value("layer", 0));
    if (!d.value("active", true)) go->SetActive(false);
    Built b{go, &d, {}};
    if (auto it = d.find("components"); it != d.end() && it->is_array()) {
        for (auto& cd : *it) {
            std::string type = cd.is_object() ? cd.value("type", std::string()) : std::string();
            auto c = ComponentRegistry::Create(type);
            if (!c) {
                Debug::LogWarning("Unknown component type '" + type + "' on object '" + go->name() + "'");
                continue;
            }
            if (auto* beh = dynamic_cast<Behaviour*>(c.get())) beh->set_enabled(cd.value("enabled", true));
            Component* added = go->AddComponentShared(c);
            if (added) b.comps.push_back({added, &cd, false});
        }
    }
    if (auto it = d.find("transform"); it != d.end() && it->is_object()) {
        b.comps.insert(b.comps.begin(), Built::Entry{go->transform(), &*it, true});
    }
    out.push_back(b);
    if (auto it = d.find("children"); it != d.end() && it->is_array()) {
        for (auto& cd : *it) {
            if (!BuildTree(cd, go->transform(), out, error)) return nullptr;
        }
    }
    return go;
}

// Builds several roots, reads their fields, then activates them.
bool BuildRoots(const std::vector<const nlohmann::json*>& roots, Transform* parent, int scene,
                std::vector<GameObject*>& made, std::string* error) {
    auto& w = W();
    int savedActive = w.activeScene;
    if (scene) w.activeScene = scene;
    ++w.suspendActivation;
    std::vector<Built> built;
    bool ok = true;
    try {
        for (auto* r : roots) {
            GameObject* go = BuildTree(*r, parent, built, error);
            if (!go) { ok = false; break; }
            made.push_back(go);
        }
        if (ok) {
            for (auto& b : built) {
                SerializationContext ctx(b.go->transform()->root()->gameObject());
                for (auto& [c, cd, direct] : b.comps) {
                    const nlohmann::json* fields = cd;
                    if (!direct) {
                        auto f = cd->find("fields");
                        if (f == cd->end()) continue;
                        fields = &*f;
                    }
                    try {
                        c->Deserialize(*fields, ctx);
                    } catch (const std::exception& e) {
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
    --w.suspendActivation;
    w.activeScene = savedActive;
    if (!ok) {
        for (GameObject* go : made) Object::DestroyImmediate(go);
        made.clear();
        return false;
    }
    for (GameObject* go : made) {
        Handle<GameObject> h(go);
        if (h && go->activeInHierarchy()) detail::ActivateTree(go);
    }
    return true;
}

}  // namespace

void SerializationContext::Error(const std::string& e) {
    errors.push_back(e);
    Debug::LogWarning(e);
}

GameObject* SerializationContext::ResolveObject(const nlohmann::json& ref) const {
    if (ref.is_null()) return nullptr;
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
        const_cast<SerializationContext*>(this)->Error("bad object reference: " + ref.dump());
        return nullptr;
    }
    std::string path = ref["ref"].get<std::string>();
    if (!path.empty() && path[0] == '/') {
        if (GameObject* g = GameObject::Find(path)) return g;
        // an inactive object of the same scene
        std::string_view p(path);
        p.remove_prefix(1);
        size_t slash = p.find('/');
        std::string first(p.substr(0, slash));
        for (GameObject* r : root_->scene().GetRootGameObjects())
            if (r->name() == first) {
                Transform* t = slash == std::string_view::npos ? r->transform() : r->transform()->Find(p.substr(slash + 1));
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
    std::string type = ref.value("component", std::string("Transform"));
    Component* c = go->GetComponent(type);
    if (!c) const_cast<SerializationContext*>(this)->Error("no component " + type + " on '" + go->name() + "'");
    return c;
}

std::shared_ptr<Object> SerializationContext::ResolveAsset(const nlohmann::json& ref, std::string_view type) const {
    if (ref.is_null()) return nullptr;
    std::string path;
    if (ref.is_string()) path = ref.get<std::string>();
    else if (ref.is_object() && ref.contains("asset") && ref["asset"].is_string()) path = ref["asset"].get<std::string>();
    else {
        const_cast<SerializationContext*>(this)->Error("bad asset reference: " + ref.dump());
        return nullptr;
    }
    auto& r = Resolver();
    std::shared_ptr<Object> a = r ? r(path, type) : nullptr;
    if (!a) const_cast<SerializationContext*>(this)->Error("asset not found: " + path);
    return a;
}

void ComponentRegistry::Register(const std::string& typeName, Factory f) { Registry()[typeName] = std::move(f); }

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto& r = Registry();
    auto it = r.find(typeName);
    if (it == r.end()) {
        if (typeName == "Transform") return std::make_shared<Transform>();
        return nullptr;
    }
    return it->second();
}

bool ComponentRegistry::Has(std::string_view typeName) { return Registry().count(typeName) > 0 || typeName == "Transform"; }

void SetAssetResolver(AssetResolver r) { Resolver() = std::move(r); }
const AssetResolver& GetAssetResolver() { return Resolver(); }

GameObject* InstantiateFromJson(const nlohmann::json& data, Transform* parent, std::string* error) {
    std::vector<GameObject*> made;
    if (!BuildRoots({&data}, parent, 0, made, error)) {
        if (error && error->empty()) *error = "malformed object data";
        return nullptr;
    }
    return made.empty() ? nullptr : made[0];
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string* error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "object template is not a JSON object";
        return nullptr;
    }
    auto t = std::make_shared<ObjectTemplate>(std::move(j));
    t->set_name(t->data_.value("name", std::string("ObjectTemplate")));
    return t;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    std::string err;
    GameObject* go = InstantiateFromJson(data_, parent, &err);
    if (!go) Debug::LogError("Instantiate failed: " + err);
    return go;
}

GameObject* Instantiate(const ObjectTemplate& tpl, Transform* parent) { return tpl.Instantiate(parent); }

// Transform fields: position, rotation or euler, scale.
void Transform::Deserialize(const nlohmann::json& f, SerializationContext&) {
    if (auto it = f.find("position"); it != f.end()) localPosition_ = ReadVec3(*it, localPosition_);
    if (auto it = f.find("rotation"); it != f.end() && it->is_array() && it->size() == 4)
        localRotation_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    if (auto it = f.find("euler"); it != f.end()) {
        Vector3 e = ReadVec3(*it, {});
        localRotation_ = Quaternion::Euler(e.x, e.y, e.z);
    }
    if (auto it = f.find("scale"); it != f.end()) localScale_ = ReadVec3(*it, localScale_);
    OnTransformChanged();
}

// ---------------------------------------------------------------- SceneManager

Scene SceneManager::GetActiveScene() { return Scene{W().activeScene}; }

bool SceneManager::SetActiveScene(Scene s) {
    auto* d = detail::FindScene(s.handle);
    if (!d || !d->loaded || s.handle == W().ddolScene) return false;
    W().activeScene = s.handle;
    return true;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : W().scenes) if (s.handle != W().ddolScene) ++n;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (auto& s : W().scenes) {
        if (s.handle == W().ddolScene) continue;
        if (n++ == index) return Scene{s.handle};
    }
    return Scene{0};
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : W().scenes) if (s.name == name && s.handle != W().ddolScene) return Scene{s.handle};
    return Scene{0};
}

Scene SceneManager::DontDestroyOnLoadScene() { return Scene{detail::EnsureDdolScene()}; }

static bool ReadSceneText(const std::string& name, std::string& text, std::string& path) {
    auto& w = W();
    if (auto it = w.registeredScenes.find(name); it != w.registeredScenes.end()) {
        text = it->second;
        path = "registered:" + name;
        return true;
    }
    std::string base = w.cfg.streamingAssetsPath.empty() ? w.cfg.dataPath : w.cfg.streamingAssetsPath;
    path = base + "/Scenes/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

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
    auto& w = W();
    for (GameObject* r : Scene{handle}.GetRootGameObjects()) Object::DestroyImmediate(r);
    w.scenes.erase(std::remove_if(w.scenes.begin(), w.scenes.end(), [handle](auto& s) { return s.handle == handle; }),
                   w.scenes.end());
}

static bool LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto& w = W();
    std::string text, path;
    if (!ReadSceneText(name, text, path)) {
        NotFound(name);
        return false;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("Scene '" + name + "' could not be read: " + path + " is not a JSON object");
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<int> old;
        for (auto& s : w.scenes) if (s.handle != w.ddolScene) old.push_back(s.handle);
        for (int h : old) RemoveScene(h);
    }
    detail::SceneData sd;
    sd.handle = w.nextSceneHandle++;
    sd.name = j.value("name", name);
    sd.path = path;
    sd.buildIndex = j.value("buildIndex", -1);
    w.scenes.push_back(sd);
    if (mode == LoadSceneMode::Single || !detail::FindScene(w.activeScene)) w.activeScene = sd.handle;
    std::vector<const nlohmann::json*> roots;
    if (auto it = j.find("objects"); it != j.end() && it->is_array())
        for (auto& o : *it) roots.push_back(&o);
    std::vector<GameObject*> made;
    std::string err;
    if (!BuildRoots(roots, nullptr, sd.handle, made, &err)) {
        Debug::LogError("Scene '" + name + "' could not be read: " + err);
        return false;
    }
    std::vector<std::shared_ptr<SceneManager::SceneLoadedHandler>> hs;
    for (auto& [id, h] : w.sceneLoaded) hs.push_back(h);
    for (auto& h : hs) {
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
    if (!SceneExists(name)) {
        NotFound(name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    auto& w = W();
    w.pendingLoads.push_back({op, name, mode, w.asyncLoadFrames, w.asyncLoadFrames});
    return op;
}

void AdvanceSceneLoads() {
    auto& w = W();
    if (w.pendingLoads.empty()) return;
    auto& l = w.pendingLoads.front();
    if (l.framesLeft > 0) --l.framesLeft;
    float p = 0.9f * static_cast<float>(l.framesTotal - l.framesLeft) / static_cast<float>(l.framesTotal);
    detail::SetOpProgress(l.op.get(), std::min(p, 0.9f));
    if (l.framesLeft > 0 || !l.op->allowSceneActivation) return;
    auto load = l;
    w.pendingLoads.erase(w.pendingLoads.begin());
    LoadSceneNow(load.name, load.mode);
    detail::FinishOp(load.op.get());
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& w = W();
    for (auto& s : w.scenes) {
        if (s.name != name || s.handle == w.ddolScene) continue;
        int h = s.handle;
        RemoveScene(h);
        if (w.activeScene == h) {
            w.activeScene = 0;
            for (auto& x : w.scenes) if (x.handle != w.ddolScene) { w.activeScene = x.handle; break; }
        }
        return true;
    }
    return false;
}

Scene SceneManager::CreateScene(const std::string& name) {
    auto& w = W();
    detail::SceneData sd;
    sd.handle = w.nextSceneHandle++;
    sd.name = name;
    w.scenes.push_back(sd);
    return Scene{sd.handle};
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene s) {
    if (!go || !s.IsValid()) return;
    if (go->transform()->parent()) {
        Debug::LogError("Gameobject is not a root in a scene");
        return;
    }
    detail::SetObjectScene(go, s.handle);
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler h) {
    auto& w = W();
    int id = w.nextHandlerId++;
    w.sceneLoaded[id] = std::make_shared<SceneLoadedHandler>(std::move(h));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { W().sceneLoaded.erase(id); }

void SceneManager::RegisterScene(const std::string& name, const std::string& jsonText) { W().registeredScenes[name] = jsonText; }

void SceneManager::SetAsyncLoadFrames(int frames) { W().asyncLoadFrames = std::max(1, frames); }

}  // namespace engine
