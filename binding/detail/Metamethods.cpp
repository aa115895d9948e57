// The metamethods of host objects and class tables: member lookup and dispatch to the overloads,
// property reads and writes, enumeration casts, and the lifetime of boxes.
#include <string>
#include <string_view>

#include "binding/detail/Internal.h"

namespace lua::detail {

namespace {

int RaiseMissing(lua_State* L, const ClassInfo* cls, int keyIdx, bool isStatic) {
    const char* key = lua_type(L, keyIdx) == LUA_TSTRING ? lua_tostring(L, keyIdx) : luaL_typename(L, keyIdx);
    return luaL_error(L, "%s has no %smember '%s'", cls->fullName.c_str(), isStatic ? "static " : "", key);
}

}  // namespace

int Dispatch(lua_State* L, const MemberSet* m, int first, int top) {
    // One overload: called without choosing, in one step.
    if (m->overloads.size() == 1 && m->overloads.front()->alone) return m->overloads.front()->alone(L, *m, first, top);
    StackGuard guard(L, StackGuard::Top{top});
    int nargs = top - first + 1;
    const Invoker* chosen = nullptr;
    if (m->overloads.size() == 1) {
        chosen = m->overloads[0].get();
    } else {
        for (const auto& o : m->overloads)
            if (o->Match(L, first, nargs)) { chosen = o.get(); break; }
        if (!chosen) RaiseBadArgs(L, *m, first, nargs);
    }
    int rc = chosen->Invoke(L, first, nargs);
    if (rc < 0) RaiseCallFailure(L, *m, rc, first, nargs);
    return guard.Results(rc);
}

void RaiseCallFailure(lua_State* L, const MemberSet& m, int rc, int first, int nargs) {
    if (rc == Invoker::kDeadSelf) RaiseDeadSelf(L, m);
    RaiseBadArgs(L, m, first, nargs);
}

namespace {

const MemberSet* MemberAt(lua_State* L, int idx) { return static_cast<const MemberSet*>(lua_touserdata(L, idx)); }
const ClassInfo* ClassAt(lua_State* L, int idx) { return static_cast<const ClassInfo*>(lua_touserdata(L, idx)); }

int HostExceptionToString(lua_State* L) {
    StackGuard guard(L);
    auto* e = static_cast<ExceptionBox*>(luaL_checkudata(L, 1, kHostExceptionMeta));
    std::string text = ExceptionText(e->e);
    lua_pushlstring(L, text.data(), text.size());
    return guard.Results(1);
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

}  // namespace

int GcBox(lua_State* L) {
    auto* u = static_cast<BoxUserdata*>(lua_touserdata(L, 1));
    if (u && u->magic == kBoxMagic) {
        u->box.~ObjectBox();
        u->magic = 0;
    }
    return 0;
}

int BoxToString(lua_State* L) {
    StackGuard guard(L);
    ObjectBox* b = ToBox(L, 1);
    if (!b) {
        lua_pushstring(L, "?");
    } else if (b->hold == Hold::Engine) {
        engine::Object* o = b->engineObject();
        if (!o) lua_pushstring(L, "null");
        else lua_pushfstring(L, "%s (%s)", o->name().c_str(), b->cls->fullName.c_str());
    } else {
        lua_pushfstring(L, "%s: %p", b->cls->fullName.c_str(), b->ptr);
    }
    return guard.Results(1);
}

int BoxEq(lua_State* L) {
    StackGuard guard(L);
    ObjectBox* a = ToBox(L, 1);
    ObjectBox* b = ToBox(L, 2);
    lua_pushboolean(L, a && b && a->ptr == b->ptr);
    return guard.Results(1);
}

int CallMember(lua_State* L) { return Dispatch(L, MemberAt(L, lua_upvalueindex(1)), 1, lua_gettop(L)); }

namespace {
// One overload of a member set (upvalues 1 and 2), arguments from index 1.
int CallOverload(lua_State* L) {
    const auto* m = static_cast<const MemberSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    const auto* o = static_cast<const Invoker*>(lua_touserdata(L, lua_upvalueindex(2)));
    const int top = lua_gettop(L);
    StackGuard guard(L, StackGuard::Top{top});
    const int rc = o->Invoke(L, 1, top);
    if (rc < 0) RaiseCallFailure(L, *m, rc, 1, top);
    return guard.Results(rc);
}
}  // namespace

void PushOverload(lua_State* L, const MemberSet* set, const Invoker* overload) {
    lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
    lua_pushlightuserdata(L, const_cast<Invoker*>(overload));
    lua_pushcclosure(L, CallOverload, 2);
}

MethodLookup FindMethod(const ClassInfo* cls, std::string_view name, const std::vector<std::string>* types) {
    // The nearest class of the chain that has the name decides, as in the class tables.
    const MemberSet* sets[2] = {nullptr, nullptr};  // static, instance
    bool raw = false;
    const std::string key(name);
    for (const ClassInfo* c = cls; c; c = c->base) {
        if (!sets[0]) if (auto it = c->statics.find(key); it != c->statics.end()) sets[0] = &it->second;
        if (!sets[1]) if (auto it = c->methods.find(key); it != c->methods.end()) sets[1] = &it->second;
        raw = raw || c->rawStatics.count(key) || c->rawMethods.count(key);
    }
    MethodLookup found;
    int candidates = 0, fits = 0;
    for (const MemberSet* set : sets) {
        if (!set) continue;
        for (const auto& o : set->overloads) {
            ++candidates;
            if (types && o->ParameterTypes() != *types) continue;
            if (fits++ == 0) {
                found.set = set;
                found.overload = o.get();
            }
        }
    }
    using R = MethodLookup::Result;
    if (candidates == 0 && !raw) found.result = R::Missing;
    else if (fits == 0) found.result = R::NoMatch;
    else if (fits > 1 || (!types && raw)) found.result = R::Ambiguous;
    else found.result = R::Found;
    if (found.result != R::Found) found.set = nullptr, found.overload = nullptr;
    return found;
}

int CallRaw(lua_State* L) {
    const lua_CFunction f = *static_cast<const lua_CFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
    return CallHost(L, [&] { return f(L); });
}

int CallCtor(lua_State* L) { return Dispatch(L, MemberAt(L, lua_upvalueindex(1)), 2, lua_gettop(L)); }

// __index of host objects. Upvalues: methods, getters, class, and the methods and getters in one
// table (methods as functions, getters as their member sets) that one look-up searches.
int InstIndex(lua_State* L) {
    StackGuard guard(L);
    lua_pushvalue(L, 2);
    int t = lua_rawget(L, lua_upvalueindex(4));
    if (t == LUA_TLIGHTUSERDATA) {
        const MemberSet* m = MemberAt(L, -1);
        lua_settop(L, 1);  // self: the getter's only argument
        guard.HandOver();  // the dispatch's guard checks the same: its results above self
        return Dispatch(L, m, 1, 1);
    }
    if (t != LUA_TNIL) return guard.Results(1);
    return RaiseMissing(L, ClassAt(L, lua_upvalueindex(3)), 2, false);
}

// __index of class tables. Upvalues: static getters, class.
int StaticIndex(lua_State* L) {
    StackGuard guard(L);
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        const MemberSet* m = MemberAt(L, -1);
        lua_settop(L, 0);  // a static getter takes no arguments
        guard.HandOver();  // the dispatch's guard checks the same: its results on an empty stack
        return Dispatch(L, m, 1, 0);
    }
    return RaiseMissing(L, ClassAt(L, lua_upvalueindex(2)), 2, true);
}

// __newindex of host objects and class tables. Upvalues: setters, getters, class.
static int NewIndex(lua_State* L, bool isStatic) {
    const int entry = lua_gettop(L);
    StackGuard guard(L, StackGuard::Top{entry});
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
        const MemberSet* m = MemberAt(L, -1);
        // The setter's arguments from index 1: the object and the value, or the value alone for a
        // static setter (the class table's place).
        const int top = isStatic ? 1 : 2;
        lua_copy(L, 3, top);
        lua_settop(L, top);
        guard.HandOver();  // the dispatch's guard checks the arguments' stack
        Dispatch(L, m, 1, top);  // a setter's results are not used: returning 0 drops them
        return 0;
    }
    lua_pop(L, 1);
    const ClassInfo* cls = ClassAt(L, lua_upvalueindex(3));
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL)
        return luaL_error(L, "%s.%s is read-only", cls->fullName.c_str(), lua_tostring(L, 2));
    return RaiseMissing(L, cls, 2, isStatic);
}

int InstNewIndex(lua_State* L) { return NewIndex(L, false); }
int StaticNewIndex(lua_State* L) { return NewIndex(L, true); }

int EnumCastFrom(lua_State* L) {
    StackGuard guard(L);
    const ClassInfo* cls = ClassAt(L, lua_upvalueindex(1));
    if (lua_type(L, 1) == LUA_TNUMBER) {
        int integral = 0;
        const lua_Integer v = lua_tointegerx(L, 1, &integral);  // 2.5 is no member, 3.0 is 3
        if (integral)
            for (auto& [n, val] : cls->enumValues)
                if (val == v) { lua_pushinteger(L, v); return guard.Results(1); }
        return luaL_error(L, "%s is no member of %s", SafeText(L, 1).c_str(), cls->fullName.c_str());
    }
    if (lua_type(L, 1) == LUA_TSTRING) {
        std::string_view s = lua_tostring(L, 1);
        for (auto& [n, val] : cls->enumValues)
            if (n == s) { lua_pushinteger(L, val); return guard.Results(1); }
        return luaL_error(L, "'%s' is no member of %s", lua_tostring(L, 1), cls->fullName.c_str());
    }
    return luaL_error(L, "invalid arguments to %s.__CastFrom", cls->fullName.c_str());
}

// typeof(CS.X): the class table itself stands for the type.
int TypeOf(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    return 1;
}

void RegisterHostMetatables(lua_State* L) {
    StackGuard guard(L);
    struct Meta {
        const char* name;
        const char* event;
        lua_CFunction fn;
        lua_CFunction gc;
    };
    for (const Meta& m : {Meta{kHostExceptionMeta, "__tostring", HostExceptionToString, HostExceptionGc},
                          Meta{kHostFunctionMeta, "__call", HostFunctionCall, HostFunctionGc}}) {
        luaL_newmetatable(L, m.name);
        lua_pushcfunction(L, m.fn);
        lua_setfield(L, -2, m.event);
        lua_pushcfunction(L, m.gc);
        lua_setfield(L, -2, "__gc");
        lua_pop(L, 1);
    }
}

}  // namespace lua::detail
