#include "scripting/ScriptSupport.h"

namespace scripting {

lua::Table AsTable(const lua::Ref& r) {
    lua_State* L = r.state();
    if (!L || r.type() != LUA_TTABLE) return {};
    lua::StackGuard guard(L);
    r.Push(L);
    lua::Table t(L, -1);
    lua_pop(L, 1);
    return t;
}

lua::Ref GlobalOf(const lua::Ref& envOf, const std::string& name) {
    lua_State* L = envOf.state();
    if (!L) return {};
    lua::StackGuard guard(L);
    lua_getglobal(L, name.c_str());
    lua::Ref r(L, -1);
    lua_pop(L, 1);
    return r;
}

bool IsTrue(const lua::Ref& r) {
    lua_State* L = r.state();
    if (!L || r.type() != LUA_TBOOLEAN) return false;
    lua::StackGuard guard(L);
    r.Push(L);
    bool v = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
}

std::string TypeName(const lua::Ref& r) {
    lua_State* L = r.state();
    if (!L) return "nil";
    return lua_typename(L, r.type() < LUA_TNIL ? LUA_TNIL : r.type());
}

}  // namespace scripting
