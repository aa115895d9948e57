#include "scripting/ScriptSupport.h"

namespace scripting {

lua::Table AsTable(const lua::Ref& r) {
    auto core = r.core();
    if (!core || r.type() != LUA_TTABLE) return {};
    lua_State* L = core->L;
    r.Push(L);
    lua::Table t(L, -1);
    lua_pop(L, 1);
    return t;
}

lua::Ref GlobalOf(const lua::Ref& envOf, const std::string& name) {
    auto core = envOf.core();
    if (!core) return {};
    lua_State* L = core->L;
    lua_getglobal(L, name.c_str());
    lua::Ref r(L, -1);
    lua_pop(L, 1);
    return r;
}

bool IsTrue(const lua::Ref& r) {
    auto core = r.core();
    if (!core || r.type() != LUA_TBOOLEAN) return false;
    lua_State* L = core->L;
    r.Push(L);
    bool v = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
}

std::string TypeName(const lua::Ref& r) {
    auto core = r.core();
    if (!core) return "nil";
    return lua_typename(core->L, r.type() < LUA_TNIL ? LUA_TNIL : r.type());
}

}  // namespace scripting
