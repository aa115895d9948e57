/*
 * Drives Lua script objects from scene components. LuaBehaviour::Awake reads the authored file
 * name and injections, so both must be set by then; it loads the module, calls New, fills the
 * resulting table and caches its functions in bound_, which the later event methods call with that
 * table as self. LuaInject works on a table handed to it from outside, and Injection and
 * UnInjection share a record of the entries placed on the script's own object. XLuaObject merely
 * holds a table for as long as it is bound.
 */
#include "scripting/LuaBehaviour.h"

#include <functional>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "scripting/LuaHostLink.h"
#include "scripting/ScriptSupport.h"
#include "binding/LuaEnv.h"

using namespace engine;


namespace {

// The environment the binding components last took from the host. Held weakly: once the host
// restarts, the old environment is never used again, and maintenance waits for the next wake.
std::weak_ptr<const void> g_behaviourEnv;
std::weak_ptr<const void> g_injectEnv;

using TableFn = std::function<void(lua::Table)>;
using VectorFn = std::function<void(lua::Table, Vector3)>;

// Reads an authored reference: {"asset": path}, {"ref": path, "component": type} or {"ref": path}.
void ReadReference(const nlohmann::json& v, SerializationContext& ctx, Handle<Object>& handle, std::shared_ptr<Object>& hold) {
    if (!v.is_object()) return;
    // The order of the tests matters: a component reference also carries "ref", so testing "ref"
    // first would yield the object instead of its component. A value that matches no form leaves
    // both outputs untouched.
    if (v.contains("asset")) {
        hold = ctx.ResolveAsset(v);
        handle = Handle<Object>(hold.get());
    } else if (v.contains("component")) {
        handle = Handle<Object>(ctx.ResolveComponent(v));
    } else if (v.contains("ref")) {
        handle = Handle<Object>(ctx.ResolveObject(v));
    }
}

}  // namespace

float LuaBehaviour::lastGCTime = 0;

// The script table with its functions, looked up once in Awake; an empty function means the script
// defines none. Defined here because the header only forward-declares lua::Table, which is also
// why constructor and destructor are defined in this file.
struct LuaBehaviour::Bound {
    lua::Table table;
    TableFn start, update, onDestroy, onEnable, onDisable;
    VectorFn onDrag, onPointerDown, onPointerUp;
};

LuaBehaviour::LuaBehaviour() = default;
LuaBehaviour::~LuaBehaviour() = default;

lua::Table LuaBehaviour::luaObj() const { return bound_ ? bound_->table : lua::Table(); }
// Replaces only the table. Functions cached by Awake stay, so they then run with the new table as
// self; without an earlier binding, a table set here gets no events.
void LuaBehaviour::set_luaObj(const lua::Table& t) {
    if (!bound_) bound_ = std::make_unique<Bound>();
    bound_->table = t;
}

void LuaBehaviour::Awake() {
    lua::Env* env = scripting::HostLuaEnv();
    if (!env || !env->alive()) {
        // With no living environment the whole game object goes, not just this component; bound_
        // stays null, which turns the later event methods into no-ops.
        Object::Destroy(gameObject());
        return;
    }
    g_behaviourEnv = env->identity();

    std::string module = m_kLuaFileName;
    auto require = env->GetGlobal<lua::Function>("require");
    if (!require.valid()) throw std::runtime_error("LuaBehaviour: the Lua environment has no require");
    lua::Ref cls = lua::Delegate<lua::Ref(std::string)>{require}(module);
    if (cls.type() != LUA_TTABLE)
        throw std::runtime_error("LuaBehaviour: module '" + module + "' gave " + scripting::TypeName(cls) + ", not a table");
    lua::Table clsTable = scripting::AsTable(cls);
    auto newFn = clsTable.Get<lua::Function>("New");
    if (!newFn.valid()) throw std::runtime_error("LuaBehaviour: module '" + module + "' has no function New");
    // New is called without arguments, not even the class table.
    lua::Ref obj = lua::Delegate<lua::Ref()>{newFn}();
    // A script object that is not a table cannot be bound: stop here rather than fill nothing.
    if (obj.type() != LUA_TTABLE)
        throw std::runtime_error("LuaBehaviour: New of module '" + module + "' returned " + scripting::TypeName(obj) + ", not a table");

    // Built in a local and moved into bound_ only when complete, so a throw on the way leaves the
    // component unbound rather than half bound.
    auto b = std::make_unique<Bound>();
    b->table = scripting::AsTable(obj);
    lua::Table& t = b->table;
    t.Set("transform", transform());
    // Runs before the script's Awake so that Awake can already use these fields. Entries are set
    // in list order: of two with the same name the later wins, and one named "transform" replaces
    // the field set above.
    for (auto& inj : injections) t.Set(inj.name, inj.value.get());

    auto awake = t.Get<TableFn>("Awake");
    b->start = t.Get<TableFn>("Start");
    b->update = t.Get<TableFn>("Update");
    b->onDestroy = t.Get<TableFn>("OnDestroy");
    b->onEnable = t.Get<TableFn>("OnEnable");
    b->onDisable = t.Get<TableFn>("OnDisable");
    b->onDrag = t.Get<VectorFn>("OnDrag");
    b->onPointerDown = t.Get<VectorFn>("OnPointerDown");
    b->onPointerUp = t.Get<VectorFn>("OnPointerUp");
    bound_ = std::move(b);
    // Called after bound_ is set, so luaObj() already answers the table if the script asks for it
    // here. Awake runs once and is therefore not cached.
    if (awake) awake(bound_->table);
}

void LuaBehaviour::OnEnable() {
    if (bound_ && bound_->onEnable && scripting::Live(bound_->table)) bound_->onEnable(bound_->table);
}

void LuaBehaviour::Start() {
    if (bound_ && bound_->start && scripting::Live(bound_->table)) bound_->start(bound_->table);
}

void LuaBehaviour::Update() {
    if (bound_ && bound_->update && scripting::Live(bound_->table)) bound_->update(bound_->table);
    // lastGCTime is shared by all instances, so the population together ticks about once per
    // interval. With the last run at 10.0, an Update at 10.98 does nothing; one at 11.02 ticks and
    // stores 11.02, and the others then see a difference near 0.
    if (Time::time() - lastGCTime > GCInterval) {
        // Maintenance of the environment this population took at its wake, while it is the host's.
        auto core = g_behaviourEnv.lock();
        lua::Env* env = core ? scripting::HostLuaEnv() : nullptr;
        // The lock fails once the remembered environment is gone; this comparison covers a host
        // that has since moved to another one. The time is stored below even when nothing ticks,
        // so a failed check is not repeated every frame.
        if (env && env->identity() == core) env->Tick();
        lastGCTime = Time::time();
    }
}

void LuaBehaviour::OnDisable() {
    if (bound_ && bound_->onDisable && scripting::Live(bound_->table)) bound_->onDisable(bound_->table);
}

void LuaBehaviour::OnDestroy() {
    // The binding is let go whatever the script's OnDestroy does.
    auto keep = std::move(bound_);
    // Lets go of injected assets before the script's OnDestroy runs. By then bound_ is empty too,
    // so luaObj() answers an empty table and the script must rely on the self it is passed.
    injections.clear();
    if (keep && keep->table.valid() && keep->onDestroy && scripting::Live(keep->table)) keep->onDestroy(keep->table);
}

// Pointer position less the grab offset, which keeps the object under the pointer at the spot
// where it was pressed. Pressed at (100, 50) with the object at (30, 20), the offset is (70, 30);
// a drag to (120, 80) gives (50, 50, 0), the object's start moved by the same (20, 30).
Vector3 LuaBehaviour::PointerVector(const PointerEventData* d) const {
    return {d->position.x - offsetPos_.x, d->position.y - offsetPos_.y, 0};
}

void LuaBehaviour::OnPointerDown(PointerEventData* d) {
    if (!d || !bound_ || !bound_->onPointerDown || !scripting::Live(bound_->table)) return;
    Vector3 lp = transform()->localPosition();
    // Taken only when the script has an OnPointerDown; without one the offset stays (0, 0) and
    // OnDrag and OnPointerUp pass the plain pointer position.
    offsetPos_ = {d->position.x - lp.x, d->position.y - lp.y};
    // The press hands over the object's local position, z included, unlike drag and release.
    bound_->onPointerDown(bound_->table, lp);
}

void LuaBehaviour::OnDrag(PointerEventData* d) {
    if (!d || !bound_ || !bound_->onDrag || !scripting::Live(bound_->table)) return;
    bound_->onDrag(bound_->table, PointerVector(d));
}

void LuaBehaviour::OnPointerUp(PointerEventData* d) {
    if (!d || !bound_ || !bound_->onPointerUp || !scripting::Live(bound_->table)) return;
    bound_->onPointerUp(bound_->table, PointerVector(d));
}

void LuaBehaviour::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    m_kLuaFileName = f.value("m_kLuaFileName", m_kLuaFileName);
    // The list is replaced only when the data holds an array; otherwise the current entries stay,
    // as absent scalar fields keep their values.
    if (auto it = f.find("injections"); it != f.end() && it->is_array()) {
        injections.clear();
        for (auto& e : *it) {
            Injection2 inj;
            inj.name = e.value("name", std::string());
            inj.luaObjectName = e.value("luaObjectName", std::string());
            if (auto v = e.find("value"); v != e.end()) ReadReference(*v, ctx, inj.value, inj.asset);
            injections.push_back(std::move(inj));
        }
    }
}

// ---------------------------------------------------------------- LuaInject

struct LuaInject::Held {
    lua::Table injected;
};

LuaInject::LuaInject() : held_(std::make_unique<Held>()) {}
LuaInject::~LuaInject() = default;

lua::Table LuaInject::injectedLuaTable() const { return held_->injected; }
void LuaInject::set_injectedLuaTable(const lua::Table& t) { held_->injected = t; }

void LuaInject::Awake() {
    lua::Env* env = scripting::HostLuaEnv();
    if (!env || !env->alive()) {
        Object::Destroy(gameObject());
        return;
    }
    g_injectEnv = env->identity();
}

void LuaInject::Injection(const lua::Table& self, const lua::Table* luaWrapOverride) {
    held_->injected = self;
    // The script's AddComponent may replace the list or destroy this component: walk a copy and
    // stop once destroyed.
    const std::vector<::Injection> entries = injections;
    for (const auto& e : entries) {
        // Members such as selfInjectRecord_ are used below, so this must be checked again after
        // each call into the script.
        if (IsDestroyed()) return;
        Component* comp = e.value.get();
        if (e.luaObjectName.empty()) {
            self.Set(e.name, comp);
            continue;
        }
        GameObject* compGo = comp ? comp->gameObject() : nullptr;
        GameObject* selfGo = self.Get<GameObject*>("gameObject");
        // Only entries on the script's own object are recorded. With A on a child, B on the object
        // itself and C on a child, a first call handles all three; a second one handles A again,
        // stops at B and never reaches C.
        if (selfGo && selfGo == compGo) {
            // A second injection without uninjection stops at the first entry on the object itself.
            if (selfInjectRecord_.count(e.name)) break;
            selfInjectRecord_.insert(e.name);
        }
        std::string className = e.luaObjectName;
        // If the override maps "Panel" to "PanelEx", the global PanelEx is used; an empty answer
        // keeps the authored name.
        if (luaWrapOverride) {
            std::string o = luaWrapOverride->Get<std::string>(e.luaObjectName);
            if (!o.empty()) className = o;
        }
        lua::Ref classTable = scripting::GlobalOf(self, className);
        auto add = self.Get<lua::Function>("AddComponent");
        if (!add.valid()) throw std::runtime_error("LuaInject: the script object has no function AddComponent");
        lua::Ref made = lua::Delegate<lua::Ref(lua::Table, lua::Ref, GameObject*)>{add}(self, classTable, compGo);
        int type = made.type();
        // A nil result is let through: AddComponent may decline to make an object.
        if (made.valid() && type != LUA_TTABLE && type != LUA_TNIL)
            throw std::runtime_error("LuaInject: AddComponent gave " + scripting::TypeName(made) + " for '" + e.name + "', not a table");
        self.Set(e.name, made);
        if (debugInject) Debug::Log("luaObjectName = " + className + ", name = " + e.name);
    }
    if (debugInject && !IsDestroyed())
        if (auto dbg = self.Get<std::function<void(lua::Table)>>("InjectLuaDebug")) dbg(self);
}

void LuaInject::UnInjection(const lua::Table& self) {
    const std::vector<::Injection> entries = injections;  // as in Injection
    for (const auto& e : entries) {
        if (IsDestroyed()) return;
        if (!e.luaObjectName.empty()) {
            auto remove = self.Get<lua::Function>("RemoveComponents");
            if (!remove.valid()) throw std::runtime_error("LuaInject: the script object has no function RemoveComponents");
            lua::Delegate<void(lua::Table, lua::Ref)>{remove}(self, scripting::GlobalOf(self, e.luaObjectName));
        }
        self.Set(e.name, lua::Ref());
    }
    // Lets the next Injection pass the entries on the object itself again. A return or throw
    // before this point leaves the record as it was.
    selfInjectRecord_.clear();
}

void LuaInject::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    debugInject = f.value("debugInject", debugInject);
    m_kLuaFileName = f.value("m_kLuaFileName", m_kLuaFileName);
    if (auto it = f.find("injections"); it != f.end() && it->is_array()) {
        injections.clear();
        for (auto& e : *it) {
            ::Injection inj;
            inj.name = e.value("name", std::string());
            inj.luaObjectName = e.value("luaObjectName", std::string());
            // Anything but a JSON object leaves the handle empty; the entry is still kept.
            if (auto v = e.find("value"); v != e.end() && v->is_object()) inj.value = Handle<Component>(ctx.ResolveComponent(*v));
            injections.push_back(std::move(inj));
        }
    }
}

// ---------------------------------------------------------------- XLuaObject, LuaGOPrint

struct XLuaObject::Held {
    lua::Table self;
};

XLuaObject::XLuaObject() : held_(std::make_unique<Held>()) {}
XLuaObject::~XLuaObject() = default;
lua::Table XLuaObject::self() const { return held_->self; }
void XLuaObject::set_self(const lua::Table& t) { held_->self = t; }

XLuaObject* XLuaObject::Bind(GameObject* obj, const lua::Table& self) {
    if (!obj) return nullptr;
    XLuaObject* x = obj->AddComponent<XLuaObject>();
    if (x) x->set_self(self);
    return x;
}

void XLuaObject::Remove(GameObject* obj) {
    if (!obj) return;
    for (XLuaObject* x : obj->GetComponents<XLuaObject>()) {
        Object::Destroy(x);
        // Clears the table at once instead of waiting for the destructor, which requires that
        // Destroy has not yet freed x.
        x->held_->self = lua::Table();
    }
}

void LuaGOPrint::Deserialize(const nlohmann::json& f, SerializationContext&) { output = f.value("output", output); }
