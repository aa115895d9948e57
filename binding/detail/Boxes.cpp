// Boxes and pushes: the userdata that carries a host object (engine objects as weak handles, plain
// objects shared or borrowed, copies of value types), the identity cache that gives one Lua value
// per host object, and the boxes of host exceptions and host functions.
#include <cstdlib>
#include <new>
#include <string>

#include "binding/detail/Internal.h"
#include "engine/Object.h"

namespace lua::detail {

char kCacheKey;

void RegisterBoxTables(lua_State* L) {
    StackGuard guard(L);
    lua_newtable(L);  // identity cache with weak values
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCacheKey);
}

engine::Object* ObjectBox::engineObject() const {
    // Asks only whether the object lives (no reference taken), as engine handles do: the answer
    // holds on the main thread, where boxes are used, until it next destroys something.
    if (hold != Hold::Engine || weak.expired()) return nullptr;
    auto* o = static_cast<engine::Object*>(ptr);
    return o->IsDestroyed() ? nullptr : o;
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
    // A full userdata of a box's size (lua_touserdata is null for every other value but a light
    // userdata, whose length is 0).
    auto* u = static_cast<BoxUserdata*>(lua_touserdata(L, idx));
    if (!u || lua_rawlen(L, idx) != sizeof(BoxUserdata)) return nullptr;
    return u->magic == kBoxMagic ? &u->box : nullptr;
}

namespace {
ObjectBox* NewBox(lua_State* L, const ClassInfo* cls) {
    StackGuard guard(L, 1);
    auto* u = static_cast<BoxUserdata*>(lua_newuserdata(L, sizeof(BoxUserdata)));
    new (&u->box) ObjectBox();
    u->magic = kBoxMagic;
    u->box.cls = cls;
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) != LUA_TTABLE) {
        lua_pop(L, 1);
        if (!EnsureInstanceMetatable(L, cls)) luaL_error(L, "class %s is not bound in this environment", cls->fullName.c_str());
        lua_rawgetp(L, LUA_REGISTRYINDEX, cls);
    }
    lua_setmetatable(L, -2);
    return &u->box;
}

bool SameOwner(const std::weak_ptr<engine::Object>& a, const std::weak_ptr<engine::Object>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Looks the address up in the identity cache; leaves the userdata on the stack when found.
ObjectBox* CachedBox(lua_State* L, const void* key) {
    StackGuard guard(L, 1);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    if (lua_rawgetp(L, -1, key) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return ToBox(L, -1);
    }
    lua_pop(L, 2);
    guard.Expect(0);
    return nullptr;
}

void CacheTop(lua_State* L, const void* key) {
    StackGuard guard(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
    lua_pushvalue(L, -2);
    lua_rawsetp(L, -2, key);
    lua_pop(L, 1);
}
}  // namespace

void RaiseUnbound(lua_State* L, const char* typeName) {
    luaL_error(L, "host type %s has no Lua binding", typeName);
    std::abort();  // not reached
}

void PushEngineObject(lua_State* L, engine::Object* o, std::shared_ptr<engine::Object> strong) {
    StackGuard guard(L, 1);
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
    StackGuard guard(L, 1);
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
    StackGuard guard(L, 1);
    ObjectBox* b = NewBox(L, cls);
    b->hold = Hold::Value;
    b->ptr = value.get();
    b->strong = std::move(value);
}

void PushHostException(lua_State* L, std::exception_ptr e) {
    StackGuard guard(L, 1);
    auto* box = static_cast<ExceptionBox*>(lua_newuserdata(L, sizeof(ExceptionBox)));
    new (box) ExceptionBox{std::move(e)};
    luaL_setmetatable(L, kHostExceptionMeta);
}

std::exception_ptr ToHostException(lua_State* L, int idx) {
    auto* box = static_cast<ExceptionBox*>(luaL_testudata(L, idx, kHostExceptionMeta));
    return box ? box->e : nullptr;
}

void PushHostFunction(lua_State* L, std::shared_ptr<HostFunctionBase> f) {
    StackGuard guard(L, 1);
    auto* box = static_cast<FunctionBox*>(lua_newuserdata(L, sizeof(FunctionBox)));
    new (box) FunctionBox{std::move(f)};
    luaL_setmetatable(L, kHostFunctionMeta);
}

HostFunctionBase* ToHostFunction(lua_State* L, int idx) {
    auto* box = static_cast<FunctionBox*>(luaL_testudata(L, idx, kHostFunctionMeta));
    return box ? box->fn.get() : nullptr;
}

int CallHostFunctionChecked(lua_State* L, const Invoker& inv) {
    StackGuard guard(L);
    int rc = inv.Invoke(L, 1, lua_gettop(L));
    if (rc < 0) luaL_error(L, "invalid arguments to host function");
    return guard.Results(rc);
}

void RaiseBadArgs(lua_State* L, const MemberSet& m) {
    luaL_error(L, "invalid arguments to %s", m.qualifiedName.c_str());
    std::abort();
}

void RaiseBadArgs(lua_State* L, const MemberSet& m, int first, int nargs) {
    std::string why = m.overloads.empty() ? std::string() : m.overloads.front()->Mismatch(L, first, nargs);
    if (why.empty()) RaiseBadArgs(L, m);
    luaL_error(L, "invalid arguments to %s (%s)", m.qualifiedName.c_str(), why.c_str());
    std::abort();
}

std::string DescribeMismatch(lua_State* L, int idx) {
    return std::string("a ") + luaL_typename(L, idx) + " does not fit";
}

void RaiseDeadSelf(lua_State* L, const MemberSet& m) {
    luaL_error(L, "%s called on a destroyed object", m.qualifiedName.c_str());
    std::abort();
}

}  // namespace lua::detail
