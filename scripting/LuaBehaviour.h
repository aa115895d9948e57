#pragma once
// Components that bind a Lua table (a script object) to a scene object: LuaBehaviour creates its
// script object from a module and relays its life cycle and pointer events to it; LuaInject fills
// a script object with authored components and nested script objects; XLuaObject ties a table to
// an object; LuaGOPrint holds a text. Every call into a table passes the table first ("self");
// functions are looked up once, when the component binds; absent functions are not called.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace lua {
class Table;
}

// An authored reference put into the script object at wake: self[name] = value.
struct Injection2 {
    std::string name;
    std::string luaObjectName;  // not read by the host
    engine::Handle<engine::Object> value;
    std::shared_ptr<engine::Object> asset;  // keeps an authored asset loaded
};

class LuaBehaviour : public engine::MonoBehaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
    GLYPH_OBJECT(LuaBehaviour, engine::MonoBehaviour)
public:
    LuaBehaviour();
    ~LuaBehaviour() override;

    std::string m_kLuaFileName;
    std::vector<Injection2> injections;
    static constexpr float GCInterval = 1.0f;
    // Game time of the last environment maintenance run by any instance.
    static float lastGCTime;

    lua::Table luaObj() const;
    void set_luaObj(const lua::Table& t);
    engine::Vector2 offsetPos() const { return offsetPos_; }

    void OnPointerDown(engine::PointerEventData* eventData) override;
    void OnPointerUp(engine::PointerEventData* eventData) override;
    void OnDrag(engine::PointerEventData* eventData) override;

    // Fields: m_kLuaFileName, injections [{"name", "luaObjectName", "value": reference}] where a
    // reference is {"ref": path[, "component": type]} or {"asset": path}.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Bound;
    std::unique_ptr<Bound> bound_;
    engine::Vector2 offsetPos_{0, 0};
    engine::Vector3 PointerVector(const engine::PointerEventData* d) const;
};

// An authored entry of LuaInject: a component, stored as it is (luaObjectName empty) or wrapped in
// a nested script object of the global Lua class named luaObjectName.
struct Injection {
    std::string name;
    std::string luaObjectName;
    engine::Handle<engine::Component> value;
};

class LuaInject : public engine::MonoBehaviour {
    GLYPH_OBJECT(LuaInject, engine::MonoBehaviour)
public:
    LuaInject();
    ~LuaInject() override;

    bool debugInject = false;
    std::string m_kLuaFileName;  // kept for the scripts
    std::vector<::Injection> injections;

    lua::Table injectedLuaTable() const;
    void set_injectedLuaTable(const lua::Table& t);
    const std::set<std::string>& selfInjectRecord() const { return selfInjectRecord_; }

    // Fills self from the entries; luaWrapOverride maps class names to other class names.
    void Injection(const lua::Table& self, const lua::Table* luaWrapOverride = nullptr);
    void UnInjection(const lua::Table& self);

    // Fields: debugInject, m_kLuaFileName, injections [{"name", "luaObjectName",
    // "value": {"ref": path, "component": type}}].
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;

private:
    struct Held;
    std::unique_ptr<Held> held_;
    std::set<std::string> selfInjectRecord_;
};

// Ties a script object to a scene object.
class XLuaObject : public engine::MonoBehaviour {
    GLYPH_OBJECT(XLuaObject, engine::MonoBehaviour)
public:
    XLuaObject();
    ~XLuaObject() override;
    lua::Table self() const;
    void set_self(const lua::Table& t);
    static XLuaObject* Bind(engine::GameObject* obj, const lua::Table& self);
    // Destroys every XLuaObject of obj and clears its table; nothing when obj is absent.
    static void Remove(engine::GameObject* obj);

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// A text that only the scripts set and read.
class LuaGOPrint : public engine::MonoBehaviour {
    GLYPH_OBJECT(LuaGOPrint, engine::MonoBehaviour)
public:
    std::string output;
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;
};
