#pragma once
// Lua conversions of the run-time types and loose values (for binding files only): a type argument
// is a System.Type made at run time, a class table (typeof(CS.Ns.T)) or a type's name; a loose value
// is any Lua value (numbers arrive as doubles; tables, functions and host objects as objects).
#include <string>
#include <vector>

#include "binding/LuaEnv.h"
#include "scripting/HostTypes.h"

namespace lua {

template <>
struct Conv<hosttypes::TypePtr> {
    using Box = std::shared_ptr<hosttypes::RuntimeType>;
    static std::string TypeName() { return "System.Type"; }
    static bool Check(lua_State* L, int i) {
        return IsNilOrNone(L, i) || (lua_type(L, i) == LUA_TUSERDATA && Conv<Box>::Check(L, i)) || Conv<TypeArg>::Check(L, i);
    }
    static hosttypes::TypePtr Get(lua_State* L, int i) {
        if (IsNilOrNone(L, i)) return nullptr;
        if (lua_type(L, i) == LUA_TUSERDATA) return Conv<Box>::Get(L, i);
        TypeArg t = Conv<TypeArg>::Get(L, i);
        if (t.cls) return hosttypes::RuntimeType::Named(t.cls->fullName);
        // A bare primitive name ("Int32") means the platform's type.
        auto named = hosttypes::RuntimeType::Named("System." + t.name);
        return named->code() != hosttypes::TypeCode::Object || t.name == "Object" ? named : hosttypes::RuntimeType::Named(t.name);
    }
    static void Push(lua_State* L, const hosttypes::TypePtr& t) { Conv<Box>::Push(L, std::const_pointer_cast<hosttypes::RuntimeType>(t)); }
};

template <>
struct Conv<hosttypes::Boxed> {
    static std::string TypeName() { return "System.Object"; }
    static constexpr const char* kDoc = "any";  // its name in the script reference
    static bool Check(lua_State*, int) { return true; }
    static hosttypes::Boxed Get(lua_State* L, int i) {
        using hosttypes::Boxed;
        switch (lua_type(L, i)) {
            case LUA_TNONE:
            case LUA_TNIL: return Boxed::Null();
            case LUA_TBOOLEAN: return Boxed::Bool(lua_toboolean(L, i) != 0);
            case LUA_TNUMBER: return Boxed::Num(lua_tonumber(L, i));
            case LUA_TSTRING: return Boxed::Str(Conv<std::string>::Get(L, i));
            default: break;
        }
        Boxed b;
        b.kind = Boxed::Kind::Object;
        b.object = std::make_shared<Ref>(L, i);
        if (lua_type(L, i) == LUA_TUSERDATA && luaL_getmetafield(L, i, "__name") != LUA_TNIL) {
            b.typeName = lua_tostring(L, -1) ? lua_tostring(L, -1) : "System.Object";
            lua_pop(L, 1);
        } else {
            b.typeName = lua_type(L, i) == LUA_TFUNCTION ? "LuaFunction" : lua_type(L, i) == LUA_TTABLE ? "LuaTable" : "System.Object";
        }
        return b;
    }
    static void Push(lua_State* L, const hosttypes::Boxed& b) {
        using hosttypes::Boxed;
        switch (b.kind) {
            case Boxed::Kind::Null: lua_pushnil(L); return;
            case Boxed::Kind::Boolean: lua_pushboolean(L, b.flag); return;
            case Boxed::Kind::Integer: lua_pushinteger(L, static_cast<lua_Integer>(b.integer)); return;
            case Boxed::Kind::Number: lua_pushnumber(L, b.number); return;
            case Boxed::Kind::Text: Conv<std::string>::Push(L, b.text); return;
            case Boxed::Kind::Object:
                if (b.object) static_cast<Ref*>(b.object.get())->Push(L);
                else lua_pushnil(L);
                return;
        }
    }
};

}  // namespace lua

namespace scriptbind {

// Calls a script function with the values (after self when given); at most five values.
inline void CallWithValues(const lua::Ref& fn, const lua::Ref* self, const std::vector<hosttypes::Boxed>& args) {
    using B = hosttypes::Boxed;
    std::vector<B> all;
    if (self) {
        B s;
        s.kind = B::Kind::Object;
        s.object = std::make_shared<lua::Ref>(*self);
        all.push_back(std::move(s));
    }
    all.insert(all.end(), args.begin(), args.end());
    auto& a = all;
    switch (a.size()) {
        case 0: lua::Delegate<void()>{fn}(); return;
        case 1: lua::Delegate<void(B)>{fn}(a[0]); return;
        case 2: lua::Delegate<void(B, B)>{fn}(a[0], a[1]); return;
        case 3: lua::Delegate<void(B, B, B)>{fn}(a[0], a[1], a[2]); return;
        case 4: lua::Delegate<void(B, B, B, B)>{fn}(a[0], a[1], a[2], a[3]); return;
        case 5: lua::Delegate<void(B, B, B, B, B)>{fn}(a[0], a[1], a[2], a[3], a[4]); return;
        default: throw std::invalid_argument("too many arguments for a script call");
    }
}

}  // namespace scriptbind
