// The Lua side of each bound class: its instance metatable (kept in the registry under the class)
// and its class table at the namespace path below CS, with the members of its bases flattened in.
#include <map>
#include <string>
#include <string_view>

#include "binding/detail/Internal.h"

namespace lua::detail {

namespace {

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
    StackGuard guard(L, 1);
    lua_createtable(L, 0, static_cast<int>(members.size()));
    for (auto& [name, set] : members) {
        lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
        if (asClosures) lua_pushcclosure(L, CallMember, 1);
        lua_setfield(L, -2, name.c_str());
    }
}

// Finds or makes the table at a dotted path below the table at idx.
void PushNamespace(lua_State* L, int rootIdx, std::string_view path) {
    StackGuard guard(L, 1);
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

}  // namespace

void BuildClass(lua_State* L, const ClassInfo* cls, int csIdx) {
    StackGuard guard(L);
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
    // The look-up table of __index: the getters' member sets, with the methods over them (a method
    // wins over a getter of the same name), so that one look-up finds either.
    lua_createtable(L, 0, static_cast<int>(methods.size() + getters.size() + raw.size()));
    const int merged = lua_gettop(L);
    for (int from : {merged - 2, merged - 3}) {  // the getters, then the methods
        lua_pushnil(L);
        while (lua_next(L, from)) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, merged);
        }
    }
    lua_pushcclosure(L, InstIndex, 4);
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
    lua_pop(L, 2);  // the class table and its namespace
}


}  // namespace lua::detail
