#pragma once
// Data files for scenes and object templates, and the registry of component types they name.
//
// Object format:
//   {"name": "UIRoot", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z,w] or "euler": [x,y,z], "scale": [x,y,z]},
//    "components": [{"type": "Canvas", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ]}
// Scene format: {"name": "Launch", "objects": [ ...objects... ]}
// In fields, {"ref": "Child/Path"} names an object of the same template (relative to its root;
// "" is the root itself), {"ref": "Path", "component": "Type"} a component on it, and
// {"asset": "Assets/AssetsPackage/..."} an asset found through the asset resolver.
// Every field of the formats above is type-checked before anything is built (a wrong type fails
// the load with an error naming the file and field; a failed scene leaves the loaded ones as they
// were), and data nest no deeper than 128 levels (engine/JsonData.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace engine {

class SerializationContext {
public:
    // source names the data file in error lines ("Scenes/Launch.json", "template X").
    explicit SerializationContext(GameObject* root, std::string source = {}) : root_(root), source_(std::move(source)) {}
    GameObject* root() const { return root_; }
    GameObject* ResolveObject(const nlohmann::json& ref) const;
    Component* ResolveComponent(const nlohmann::json& ref) const;
    std::shared_ptr<Object> ResolveAsset(const nlohmann::json& ref, std::string_view type = {}) const;
    template <class T> T* ResolveComponentAs(const nlohmann::json& ref) const { return dynamic_cast<T*>(ResolveComponent(ref)); }
    template <class T> std::shared_ptr<T> ResolveAssetAs(const nlohmann::json& ref) const {
        return std::dynamic_pointer_cast<T>(ResolveAsset(ref, T::StaticTypeName()));
    }
    // Errors met while reading (unknown types, bad references); each is also logged as a warning.
    std::vector<std::string> errors;
    void Error(const std::string& e);

private:
    GameObject* root_;
    std::string source_;
};

// Component types by name. Each folder registers its own in Register<Folder>() (host/HostModules.cpp).
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    static void Register(const std::string& typeName, Factory f);
    template <class T> static bool Register() {
        Register(std::string(T::StaticTypeName()), [] { return std::make_shared<T>(); });
        return true;
    }
    static std::shared_ptr<Component> Create(std::string_view typeName);
    static bool Has(std::string_view typeName);
};


// Finds assets named in data files: (package path, expected type name or empty) -> asset or nullptr.
using AssetResolver = std::function<std::shared_ptr<Object>(const std::string& path, std::string_view type)>;
void SetAssetResolver(AssetResolver r);
const AssetResolver& GetAssetResolver();

// Builds an object tree from its data; runs creation callbacks when it is active.
// Returns nullptr and sets error on malformed data.
GameObject* InstantiateFromJson(const nlohmann::json& data, Transform* parent, std::string* error = nullptr);

// An object template asset (a prefab): the data of one object tree.
class ObjectTemplate : public Object {
    GLYPH_OBJECT(ObjectTemplate, Object)
public:
    static std::shared_ptr<ObjectTemplate> Parse(std::string_view text, std::string* error = nullptr);
    explicit ObjectTemplate(nlohmann::json data) : data_(std::move(data)) {}
    const nlohmann::json& data() const { return data_; }
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    nlohmann::json data_;
};

// Clones a live object tree (authored state only: through its template data when it came from one).
GameObject* Instantiate(const ObjectTemplate& tpl, Transform* parent = nullptr);

}  // namespace engine
