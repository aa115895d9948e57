#include "binding/LuaEnv.h"

#include <cxxabi.h>

#include <cstring>
#include <new>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace lua {

namespace {
constexpr uint32_t kBoxMagic = 0x6C756142;  // tags the userdata of host objects

struct BoxUserdata {
    uint32_t magic;
    ObjectBox box;
};

char kCacheKey;       // registry: weak-valued identity cache, host address -> userdata
char kLoadersKey;     // registry: table of native module openers by name
const char* const kHostExceptionMeta = "glyph.HostException";
const char* const kHostFunctionMeta = "glyph.HostFunction";

struct ExceptionBox {
    std::exception_ptr e;
};
struct FunctionBox {
    std::shared_ptr<HostFunctionBase> fn;
};

std::string ExceptionText(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "host exception";
    }
}

// Text form of the value at idx without calling into Lua code unprotected.
std::string SafeText(lua_State* L, int idx) {
    idx = lua_absindex(L, idx);
    int t = lua_type(L, idx);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {
        size_t n = 0;
        lua_pushvalue(L, idx);
        const char* s = lua_tolstring(L, -1, &n);
        std::string out(s, n);
        lua_pop(L, 1);
        return out;
    }
    if (t == LUA_TBOOLEAN) return lua_toboolean(L, idx) ? "true" : "false";
    if (t <= LUA_TNIL) return "nil";
    lua_pushcfunction(L, [](lua_State* S) -> int {
        luaL_tolstring(S, 1, nullptr);
        return 1;
    });
    lua_pushvalue(L, idx);
    std::string out;
    if (lua_pcall(L, 1, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TSTRING) out = lua_tostring(L, -1);
    else out = std::string(luaL_typename(L, idx));
    lua_pop(L, 1);
    return out;
}

// Message handler of host calls: records the stack trace, keeps the error value.
int TraceHandler(lua_State* L) {
    EnvCore* core = EnvCore::From(L);
    if (ToHostException(L, 1)) return 1;
    luaL_traceback(L, L, nullptr, 1);
    if (core) core->lastTrace = lua_tostring(L, -1);
    lua_pop(L, 1);
    return 1;
}

int GcBox(lua_State* L) {
    auto* u = static_cast<BoxUserdata*>(lua_touserdata(L, 1));
    if (u && u->magic == kBoxMagic) {
        u->box.~ObjectBox();
        u->magic = 0;
    }
    return 0;
}

int BoxToString(lua_State* L) {
    ObjectBox* b = ToBox(L, 1);
    if (!b) { lua_pushstring(L, "?"); return 1; }
    if (b->hold == Hold::Engine) {
        engine::Object* o = b->engineObject();
        if (!o) lua_pushstring(L, "null");
        else lua_pushfstring(L, "%s (%s)", o->name().c_str(), b->cls->fullName.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", b->cls->fullName.c_str(), b->ptr);
    }
    return 1;
}

int BoxEq(lua_State* L) {
    ObjectBox* a = ToBox(L, 1);
    ObjectBox* b = ToBox(L, 2);
    lua_pushboolean(L, a && b && a->ptr == b->ptr);
    return 1;
}

int RaiseMissing(lua_State* L, const ClassInfo* cls, int keyIdx, bool isStatic) {
    const char* key = lua_type(L, keyIdx) == LUA_TSTRING ? lua_tostring(L, keyIdx) : luaL_typename(L, keyIdx);
    return luaL_error(L, "%s has no %smember '%s'", cls->fullName.c_str(), isStatic ? "static " : "", key);
}

// Runs a member set with its arguments at [first, top].
int Dispatch(lua_State* L, const MemberSet* m, int first) {
    int nargs = lua_gettop(L) - first + 1;
    const Invoker* chosen = nullptr;
    if (m->overloads.size() == 1) {
        chosen = m->overloads[0].get();
    } else {
        for (const auto& o : m->overloads)
            if (o->Match(L, first, nargs)) { chosen = o.get(); break; }
        if (!chosen) RaiseBadArgs(L, *m);
    }
    int rc = chosen->Invoke(L, first, nargs);
    if (rc == Invoker::kDeadSelf) RaiseDeadSelf(L, *m);
    if (rc < 0) RaiseBadArgs(L, *m);
    return rc;
}

int CallMember(lua_State* L) {
    auto* m = static_cast<const MemberSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    return Dispatch(L, m, 1);
}

int CallCtor(lua_State* L) {
    auto* m = static_cast<const MemberSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    return Dispatch(L, m, 2);
}

// __index of host objects. Upvalues: methods, getters, class.
int InstIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
        auto* m = static_cast<const MemberSet*>(lua_touserdata(L, -1));
        lua_settop(L, 1);
        return Dispatch(L, m, 1);
    }
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    return RaiseMissing(L, cls, 2, false);
}

// __newindex of host objects. Upvalues: setters, getters, class.
int InstNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* m = static_cast<const MemberSet*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        lua_remove(L, 2);  // self, value
        Dispatch(L, m, 1);
        return 0;
    }
    lua_pop(L, 1);
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "%s.%s is read-only", cls->fullName.c_str(), lua_tostring(L, 2));
    return RaiseMissing(L, cls, 2, false);
}

// __index of class tables. Upvalues: static getters, class.
int StaticIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* m = static_cast<const MemberSet*>(lua_touserdata(L, -1));
        lua_settop(L, 0);
        return Dispatch(L, m, 1);
    }
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
    return RaiseMissing(L, cls, 2, true);
}

// __newindex of class tables. Upvalues: static setters, static getters, class.
int StaticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        auto* m = static_cast<const MemberSet*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        lua_remove(L, 1);
        lua_remove(L, 1);  // value
        Dispatch(L, m, 1);
        return 0;
    }
    lua_pop(L, 1);
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "%s.%s is read-only", cls->fullName.c_str(), lua_tostring(L, 2));
    return RaiseMissing(L, cls, 2, true);
}

int EnumCastFrom(lua_State* L) {
    auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (lua_type(L, 1) == LUA_TNUMBER) {
        lua_Integer v = lua_tointeger(L, 1);
        for (auto& [n, val] : cls->enumValues)
            if (val == v) { lua_pushinteger(L, v); return 1; }
        return luaL_error(L, "%d is no member of %s", static_cast<int>(v), cls->fullName.c_str());
    }
    if (lua_type(L, 1) == LUA_TSTRING) {
        std::string_view s = lua_tostring(L, 1);
        for (auto& [n, val] : cls->enumValues)
            if (n == s) { lua_pushinteger(L, val); return 1; }
        return luaL_error(L, "'%s' is no member of %s", lua_tostring(L, 1), cls->fullName.c_str());
    }
    return luaL_error(L, "invalid arguments to %s.__CastFrom", cls->fullName.c_str());
}

int HostExceptionToString(lua_State* L) {
    auto* e = static_cast<ExceptionBox*>(luaL_checkudata(L, 1, kHostExceptionMeta));
    std::string text = ExceptionText(e->e);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}
int HostExceptionGc(lua_State* L) {
    static_cast<ExceptionBox*>(luaL_checkudata(L, 1, kHostExceptionMeta))->~ExceptionBox();
    return 0;
}
int HostFunctionCall(lua_State* L) {
    auto* f = static_cast<FunctionBox*>(luaL_checkudata(L, 1, kHostFunctionMeta));
    auto keep = f->fn;
    lua_remove(L, 1);
    return keep->Call(L);
}
int HostFunctionGc(lua_State* L) {
    static_cast<FunctionBox*>(luaL_checkudata(L, 1, kHostFunctionMeta))->~FunctionBox();
    return 0;
}

// typeof(CS.X): the class table itself stands for the type.
int TypeOf(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    return 1;
}

// Lua table of the flattened members of kind `which` for cls (own members override the bases').
void CollectMembers(const ClassInfo* cls, std::map<std::string, MemberSet> ClassInfo::*which,
                    std::map<std::string, const MemberSet*>& out) {
    if (cls->base) CollectMembers(cls->base, which, out);
    for (auto& [name, set] : cls->*which) out[name] = &set;
}
void CollectRaw(const ClassInfo* cls, std::map<std::string, lua_CFunction>& out) {
    if (cls->base) CollectRaw(cls->base, out);
    for (auto& [name, f] : cls->rawMethods) out[name] = f;
}

void PushMemberTable(lua_State* L, const std::map<std::string, const MemberSet*>& members, bool asClosures) {
    lua_createtable(L, 0, static_cast<int>(members.size()));
    for (auto& [name, set] : members) {
        lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
        if (asClosures) lua_pushcclosure(L, CallMember, 1);
        lua_setfield(L, -2, name.c_str());
    }
}

// Finds or makes the table at a dotted path below the table at idx.
void PushNamespace(lua_State* L, int rootIdx, std::string_view path) {
    lua_pushvalue(L, rootIdx);
    size_t start = 0;
    while (start < path.size()) {
        size_t dot = path.find('.', start);
        std::string part(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (lua_getfield(L, -1, part.c_str()) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

void BuildClass(lua_State* L, const ClassInfo* cls, int csIdx) {
    // Instance metatable, kept in the registry under the class.
    std::map<std::string, const MemberSet*> methods, getters, setters, metas;
    CollectMembers(cls, &ClassInfo::methods, methods);
    CollectMembers(cls, &ClassInfo::getters, getters);
    CollectMembers(cls, &ClassInfo::setters, setters);
    CollectMembers(cls, &ClassInfo::metas, metas);
    std::map<std::string, lua_CFunction> raw;
    CollectRaw(cls, raw);

    lua_newtable(L);  // metatable
    int mt = lua_gettop(L);
    PushMemberTable(L, methods, true);
    for (auto& [name, f] : raw) {
        lua_pushcfunction(L, f);
        lua_setfield(L, -2, name.c_str());
    }
    PushMemberTable(L, getters, false);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, InstIndex, 3);
    lua_setfield(L, mt, "__index");
    PushMemberTable(L, setters, false);
    PushMemberTable(L, getters, false);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, InstNewIndex, 3);
    lua_setfield(L, mt, "__newindex");
    lua_pushcfunction(L, GcBox);
    lua_setfield(L, mt, "__gc");
    lua_pushcfunction(L, BoxToString);
    lua_setfield(L, mt, "__tostring");
    lua_pushcfunction(L, BoxEq);
    lua_setfield(L, mt, "__eq");
    lua_pushstring(L, cls->fullName.c_str());
    lua_setfield(L, mt, "__name");
    for (auto& [name, set] : metas) {
        lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
        lua_pushcclosure(L, CallMember, 1);
        lua_setfield(L, mt, name.c_str());
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, cls);

    // Class table at its namespace path.
    std::string_view full = cls->fullName;
    size_t dot = full.rfind('.');
    if (dot == std::string_view::npos) lua_pushvalue(L, csIdx);
    else PushNamespace(L, csIdx, full.substr(0, dot));
    int nsIdx = lua_gettop(L);
    if (lua_getfield(L, nsIdx, cls->name.c_str()) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, nsIdx, cls->name.c_str());
    }
    int ct = lua_gettop(L);
    std::map<std::string, const MemberSet*> statics, sget, sset;
    CollectMembers(cls, &ClassInfo::statics, statics);
    CollectMembers(cls, &ClassInfo::staticGetters, sget);
    CollectMembers(cls, &ClassInfo::staticSetters, sset);
    for (auto& [name, set] : statics) {
        lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
        lua_pushcclosure(L, CallMember, 1);
        lua_setfield(L, ct, name.c_str());
    }
    for (auto& [name, f] : cls->rawStatics) {
        lua_pushcfunction(L, f);
        lua_setfield(L, ct, name.c_str());
    }
    for (auto& [name, v] : cls->enumValues) {
        lua_pushinteger(L, v);
        lua_setfield(L, ct, name.c_str());
    }
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_setfield(L, ct, "__type");
    if (cls->isEnum) {
        lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
        lua_pushcclosure(L, EnumCastFrom, 1);
        lua_setfield(L, ct, "__CastFrom");
    }
    lua_newtable(L);  // class table's metatable
    PushMemberTable(L, sget, false);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, StaticIndex, 2);
    lua_setfield(L, -2, "__index");
    PushMemberTable(L, sset, false);
    PushMemberTable(L, sget, false);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_pushcclosure(L, StaticNewIndex, 3);
    lua_setfield(L, -2, "__newindex");
    if (!cls->ctors.overloads.empty()) {
        lua_pushlightuserdata(L, const_cast<MemberSet*>(&cls->ctors));
        lua_pushcclosure(L, CallCtor, 1);
        lua_setfield(L, -2, "__call");
    }
    lua_setmetatable(L, ct);
    lua_settop(L, nsIdx - 1);
}

}  // namespace

// ---------- registry ----------
Registry& Registry::Get() {
    static Registry r;
    return r;
}

bool Registry::AddRegistrar(void (*fn)()) {
    Get().pending_.push_back(fn);
    return true;
}

void Registry::Prepare() {
    if (preparing_) return;
    preparing_ = true;
    while (!pending_.empty()) {
        auto fns = std::move(pending_);
        pending_.clear();
        for (auto fn : fns) fn();
    }
    for (auto& c : classes_) {
        c->base = nullptr;
        if (c->baseType) {
            auto it = byType_.find(*c->baseType);
            if (it != byType_.end()) c->base = it->second;
        }
    }
    for (auto& c : classes_) {
        int d = 0;
        for (const ClassInfo* b = c->base; b && d < 64; b = b->base) ++d;
        c->depth = d;
    }
    dynamicCache_.clear();
    preparing_ = false;
}

ClassInfo& Registry::Declare(std::type_index type, std::string_view fullName) {
    // A type is declared once per name: several binding files may add members to one class, but one
    // host type under two names (or two types under one name) would leave scripts with whichever
    // declaration came first, so it stops the host at start-up instead.
    auto it = byType_.find(type);
    if (it != byType_.end()) {
        if (it->second->fullName != fullName)
            throw std::logic_error("host type " + it->second->fullName + " declared again as " + std::string(fullName));
        return *it->second;
    }
    if (auto n = byName_.find(fullName); n != byName_.end())
        throw std::logic_error("two host types declared as " + std::string(fullName));
    auto c = std::make_unique<ClassInfo>();
    c->type = type;
    c->fullName = std::string(fullName);
    size_t dot = fullName.rfind('.');
    c->name = std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
    ClassInfo* raw = c.get();
    classes_.push_back(std::move(c));
    byType_[type] = raw;
    byName_[raw->fullName] = raw;
    return *raw;
}

ClassInfo& DeclareClass(std::type_index type, std::string_view fullName) { return Registry::Get().Declare(type, fullName); }

const ClassInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::FindByName(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::ForEngineObject(engine::Object* o) {
    std::type_index t(typeid(*o));
    auto it = dynamicCache_.find(t);
    if (it != dynamicCache_.end()) return it->second;
    const ClassInfo* best = Find(t);
    if (!best) {
        for (auto& c : classes_)
            if (c->isEngineObject && c->fromObject && c->fromObject(o) && (!best || c->depth > best->depth)) best = c.get();
    }
    dynamicCache_[t] = best;
    return best;
}

// ---------- boxes ----------
engine::Object* ObjectBox::engineObject() const {
    if (hold != Hold::Engine) return nullptr;
    auto s = weak.lock();
    if (!s || s->IsDestroyed()) return nullptr;
    return s.get();
}

bool ObjectBox::isNull() const {
    if (hold == Hold::Engine) return engineObject() == nullptr;
    return ptr == nullptr;
}

void* BoxCast(const ObjectBox* box, const ClassInfo* target) {
    if (!box || !target) return nullptr;
    void* p = box->ptr;
    if (box->hold == Hold::Engine) {
        engine::Object* o = box->engineObject();
        if (!o) return nullptr;
        return target->fromObject ? target->fromObject(o) : nullptr;
    }
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        if (c == target) return p;
        if (!c->upcast) return nullptr;
        p = c->upcast(p);
    }
    return nullptr;
}

ObjectBox* ToBox(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(BoxUserdata)) return nullptr;
    auto* u = static_cast<BoxUserdata*>(lua_touserdata(L, idx));
    return u->magic == kBoxMagic ? &u->box : nullptr;
}

namespace {
ObjectBox* NewBox(lua_State* L, const ClassInfo* cls) {
    auto* u = static_cast<BoxUserdata*>(lua_newuserdata(L, sizeof(BoxUserdata)));
    new (&u->box) ObjectBox();
    u->magic = kBoxMagic;
    u->box.cls = cls;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) != LUA_TTABLE) {
        lua_pop(L, 1);
        luaL_error(L, "class %s is not bound in this environment", cls->fullName.c_str());
    }
    lua_setmetatable(L, -2);
    return &u->box;
}

bool SameOwner(const std::weak_ptr<engine::Object>& a, const std::weak_ptr<engine::Object>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Looks the address up in the identity cache; leaves the userdata on the stack when found.
ObjectBox* CachedBox(lua_State* L, const void* key) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    if (lua_rawgetp(L, -1, key) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return ToBox(L, -1);
    }
    lua_pop(L, 2);
    return nullptr;
}

void CacheTop(lua_State* L, const void* key) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, key);
    lua_pop(L, 1);
}
}  // namespace

bool IsLuaUnwind() {
    const std::type_info* t = abi::__cxa_current_exception_type();
    return t && std::string_view(t->name()) == "P11lua_longjmp";
}

void RaiseUnbound(lua_State* L, const char* typeName) {
    luaL_error(L, "host type %s has no Lua binding", typeName);
    std::abort();  // not reached
}

void PushEngineObject(lua_State* L, engine::Object* o, std::shared_ptr<engine::Object> strong) {
    if (!o) { lua_pushnil(L); return; }
    std::weak_ptr<engine::Object> w = o->weak_from_this();
    if (w.expired()) {
        luaL_error(L, "engine object '%s' is not held by the engine", o->name().c_str());
        return;
    }
    if (ObjectBox* b = CachedBox(L, o)) {
        if (b->hold == Hold::Engine && SameOwner(b->weak, w)) {
            if (strong && !b->strong) b->strong = std::move(strong);
            return;
        }
        lua_pop(L, 1);  // a dead object's address reused: replace the entry
    }
    const ClassInfo* cls = Registry::Get().ForEngineObject(o);
    if (!cls) luaL_error(L, "engine type %s has no Lua binding", std::string(o->TypeName()).c_str());
    ObjectBox* b = NewBox(L, cls);
    b->hold = Hold::Engine;
    b->ptr = o;
    b->weak = std::move(w);
    b->strong = std::move(strong);
    CacheTop(L, o);
}

void PushPlainObject(lua_State* L, const ClassInfo* cls, void* p, std::shared_ptr<void> strong) {
    if (!p) { lua_pushnil(L); return; }
    bool cache = true;
    if (ObjectBox* b = CachedBox(L, p)) {
        bool sameOwner = strong ? (b->strong && !b->strong.owner_before(strong) && !strong.owner_before(b->strong))
                                : b->hold == Hold::Borrowed;
        if (sameOwner && b->ptr == p && b->cls == cls) return;
        // A live object of another class at the same address (a first member): keep both apart.
        cache = !(sameOwner && b->ptr == p);
        lua_pop(L, 1);
    }
    ObjectBox* b = NewBox(L, cls);
    b->hold = strong ? Hold::Shared : Hold::Borrowed;
    b->ptr = p;
    b->strong = std::move(strong);
    if (cache) CacheTop(L, p);
}

void PushValueBox(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> value) {
    ObjectBox* b = NewBox(L, cls);
    b->hold = Hold::Value;
    b->ptr = value.get();
    b->strong = std::move(value);
}

void PushHostException(lua_State* L, std::exception_ptr e) {
    auto* box = static_cast<ExceptionBox*>(lua_newuserdata(L, sizeof(ExceptionBox)));
    new (box) ExceptionBox{std::move(e)};
    luaL_setmetatable(L, kHostExceptionMeta);
}

std::exception_ptr ToHostException(lua_State* L, int idx) {
    auto* box = static_cast<ExceptionBox*>(luaL_testudata(L, idx, kHostExceptionMeta));
    return box ? box->e : nullptr;
}

void PushHostFunction(lua_State* L, std::shared_ptr<HostFunctionBase> f) {
    auto* box = static_cast<FunctionBox*>(lua_newuserdata(L, sizeof(FunctionBox)));
    new (box) FunctionBox{std::move(f)};
    luaL_setmetatable(L, kHostFunctionMeta);
}

HostFunctionBase* ToHostFunction(lua_State* L, int idx) {
    auto* box = static_cast<FunctionBox*>(luaL_testudata(L, idx, kHostFunctionMeta));
    return box ? box->fn.get() : nullptr;
}

int CallHostFunctionChecked(lua_State* L, const Invoker& inv) {
    int rc = inv.Invoke(L, 1, lua_gettop(L));
    if (rc < 0) luaL_error(L, "invalid arguments to host function");
    return rc;
}

void RaiseBadArgs(lua_State* L, const MemberSet& m) {
    luaL_error(L, "invalid arguments to %s", m.qualifiedName.c_str());
    std::abort();
}

void RaiseDeadSelf(lua_State* L, const MemberSet& m) {
    luaL_error(L, "%s called on a destroyed object", m.qualifiedName.c_str());
    std::abort();
}

// ---------- references ----------
Ref::Ref(lua_State* L, int idx) {
    EnvCore* core = EnvCore::From(L);
    if (!core) return;
    slot_ = std::make_shared<Slot>();
    slot_->core = core->weak_from_this();
    slot_->ptr = lua_topointer(L, idx);
    lua_pushvalue(L, idx);
    slot_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

Ref::Slot::~Slot() {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    if (auto c = core.lock()) {
        if (!c->alive) return;
        std::lock_guard<std::mutex> lock(c->unrefMu);
        c->pendingUnrefs.push_back(ref);
    }
}

std::shared_ptr<EnvCore> Ref::core() const {
    if (!slot_) return nullptr;
    auto c = slot_->core.lock();
    if (c && c->alive) return c;
    return nullptr;
}

void Ref::Push(lua_State* L) const {
    auto c = core();
    if (!c) { lua_pushnil(L); return; }
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
}

int Ref::type() const {
    auto c = core();
    if (!c || !engine::Engine::IsMainThread()) return LUA_TNONE;
    lua_rawgeti(c->L, LUA_REGISTRYINDEX, slot_->ref);
    int t = lua_type(c->L, -1);
    lua_pop(c->L, 1);
    return t;
}

std::shared_ptr<EnvCore> AcquireForCall(const Ref& r, const char* what) {
    if (!r.valid()) return nullptr;
    if (!engine::Engine::IsMainThread()) {
        engine::Debug::LogError(std::string("Lua ") + what + " refused: called off the main thread");
        return nullptr;
    }
    auto c = r.core();
    if (!c) {
        engine::Debug::LogWarning(std::string("Lua ") + what + " ignored: its environment has been disposed");
        return nullptr;
    }
    return c;
}

// ---------- environment core ----------
void EnvCore::DrainUnrefs() {
    std::vector<int> refs;
    {
        std::lock_guard<std::mutex> lock(unrefMu);
        refs.swap(pendingUnrefs);
    }
    for (int r : refs) luaL_unref(L, LUA_REGISTRYINDEX, r);
}

void EnvCore::PCall(int nargs, int nresults) {
    int fnIdx = lua_gettop(L) - nargs;
    lua_pushcfunction(L, TraceHandler);
    lua_insert(L, fnIdx);
    ++depth;
    int status = lua_pcall(L, nargs, nresults, fnIdx);
    --depth;
    if (status != LUA_OK) {
        lua_remove(L, fnIdx);
        ThrowError(status);
    }
    lua_remove(L, fnIdx);
}

void EnvCore::PushTraceHandler(lua_State* S) { lua_pushcfunction(S, TraceHandler); }

void EnvCore::PCallWithHandler(int handlerIdx, int nargs, int nresults) {
    ++depth;
    int status = lua_pcall(L, nargs, nresults, handlerIdx);
    --depth;
    if (status != LUA_OK) {
        lua_remove(L, handlerIdx);
        ThrowError(status);
    }
}

void EnvCore::ThrowError(int status) {
    if (std::exception_ptr e = ToHostException(L, -1)) {
        lua_pop(L, 1);
        std::rethrow_exception(e);
    }
    std::string text = lua_type(L, -1) <= LUA_TNIL ? std::string("Unknown Lua Error") : SafeText(L, -1);
    lua_pop(L, 1);
    std::string trace = status == LUA_ERRRUN ? lastTrace : std::string();
    lastTrace.clear();
    if (onError) onError(text);
    throw LuaException(text, trace);
}

// ---------- environment ----------
std::unique_ptr<Env> Env::Create() {
    Registry::Get().Prepare();
    lua_State* L = luaL_newstate();
    if (!L) return nullptr;
    std::unique_ptr<Env> env(new Env());
    env->core_ = std::make_shared<EnvCore>();
    env->core_->L = L;
    env->core_->alive = true;
    *static_cast<EnvCore**>(lua_getextraspace(L)) = env->core_.get();

    luaL_openlibs(L);

    lua_newtable(L);  // identity cache with weak values
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheKey);

    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kLoadersKey);

    luaL_newmetatable(L, kHostExceptionMeta);
    lua_pushcfunction(L, HostExceptionToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, HostExceptionGc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    luaL_newmetatable(L, kHostFunctionMeta);
    lua_pushcfunction(L, HostFunctionCall);
    lua_setfield(L, -2, "__call");
    lua_pushcfunction(L, HostFunctionGc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);

    lua_newtable(L);  // CS
    int cs = lua_gettop(L);
    for (auto& c : Registry::Get().classes()) BuildClass(L, c.get(), cs);
    lua_setglobal(L, "CS");
    lua_pushcfunction(L, TypeOf);
    lua_setglobal(L, "typeof");

    // Searchers: native openers first, then the host's loaders, then Lua's own.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    int searchers = lua_gettop(L);
    lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, searchers));
    for (lua_Integer i = n; i >= 1; --i) {
        lua_rawgeti(L, searchers, i);
        lua_rawseti(L, searchers, i + 2);
    }
    lua_pushcfunction(L, [](lua_State* S) -> int {
        const char* name = luaL_checkstring(S, 1);
        lua_rawgetp(S, LUA_REGISTRYINDEX, &kLoadersKey);
        if (lua_getfield(S, -1, name) == LUA_TFUNCTION) {
            lua_pushstring(S, name);
            return 2;
        }
        lua_pushfstring(S, "\n\tno native module '%s'", name);
        return 1;
    });
    lua_rawseti(L, searchers, 1);
    lua_pushlightuserdata(L, env.get());
    lua_pushcclosure(L, &Env::Searcher, 1);
    lua_rawseti(L, searchers, 2);
    lua_pop(L, 2);
    return env;
}

Env::~Env() { Dispose(); }

int Env::Searcher(lua_State* L) {
    auto* env = static_cast<Env*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* original = luaL_checkstring(L, 1);
    for (size_t i = 0; i < env->loaders_.size(); ++i) {
        std::string name = original;
        std::optional<std::string> bytes;
        std::string failure;
        std::exception_ptr hostErr;
        try {
            bytes = env->loaders_[i](name);
        } catch (const ScriptError& e) {
            failure = e.what();
        } catch (...) {
            if (IsLuaUnwind()) throw;
            hostErr = std::current_exception();
        }
        if (hostErr) { PushHostException(L, hostErr); lua_error(L); }
        if (!failure.empty()) {
            lua_pushlstring(L, failure.data(), failure.size());
            lua_error(L);
        }
        if (!bytes) continue;
        std::string chunk = "@" + name;
        if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk.c_str(), env->chunkMode_) != LUA_OK)
            return luaL_error(L, "error loading module '%s' from %s:\n\t%s", original, name.c_str(), lua_tostring(L, -1));
        lua_pushlstring(L, name.data(), name.size());
        return 2;
    }
    lua_pushfstring(L, "\n\tno host loader supplied '%s'", original);
    return 1;
}

void Env::DoString(std::string_view text, const std::string& chunkName) {
    if (!alive()) {
        engine::Debug::LogWarning("Lua text ignored: the environment has been disposed");
        return;
    }
    lua_State* L = core_->L;
    core_->DrainUnrefs();
    int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status != LUA_OK) {
        core_->lastTrace.clear();
        core_->ThrowError(status);
    }
    core_->PCall(0, 0);
    lua_settop(L, top);
}

int Env::GlobalType(const char* name) {
    if (!alive()) return LUA_TNONE;
    int t = lua_getglobal(core_->L, name);
    lua_pop(core_->L, 1);
    return t;
}

Table Env::Globals() {
    if (!alive()) return Table();
    lua_pushglobaltable(core_->L);
    Table t(core_->L, -1);
    lua_pop(core_->L, 1);
    return t;
}

Table Env::NewTable() {
    if (!alive()) return Table();
    lua_newtable(core_->L);
    Table t(core_->L, -1);
    lua_pop(core_->L, 1);
    return t;
}

void Env::AddLoader(Loader loader) { loaders_.push_back(std::move(loader)); }

void Env::AddBuildin(const std::string& name, lua_CFunction opener) {
    if (!alive()) return;
    lua_State* L = core_->L;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLoadersKey);
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
}

void Env::SetErrorHook(std::function<void(const std::string&)> hook) {
    if (core_) core_->onError = std::move(hook);
}

void Env::Tick() {
    if (!alive()) return;
    core_->DrainUnrefs();
    lua_gc(core_->L, LUA_GCSTEP, 0);
}

void Env::FullGc() {
    if (!alive()) return;
    core_->DrainUnrefs();
    lua_gc(core_->L, LUA_GCCOLLECT, 0);
}

bool Env::Dispose() {
    if (!alive()) return true;
    if (core_->depth > 0) return false;
    core_->alive = false;
    lua_close(core_->L);
    core_->L = nullptr;
    {
        std::lock_guard<std::mutex> lock(core_->unrefMu);
        core_->pendingUnrefs.clear();
    }
    return true;
}

}  // namespace lua
