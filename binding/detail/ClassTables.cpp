// The Lua side of each bound class: its instance metatable (kept in the registry under the class)
// and its class table at the namespace path below CS, with the members of its bases flattened in.
// Both are made when first needed: a namespace table makes the classes and namespaces below it
// when a script first reads them (or walks it with pairs), and a class's instance metatable comes
// with its class table or with the first box of the class, whichever is first.
#include <map>
#include <string>
#include <string_view>

#include "binding/LuaRegistry.h"
#include "binding/detail/ClassLayout.h"
#include "binding/detail/Internal.h"

namespace lua::detail {

namespace {

// Lua table of the flattened members of kind `which` for cls (own members override the bases').
void CollectMembers(const ClassInfo* cls, std::map<std::string, MemberSet> ClassInfo::*which,
                    std::map<std::string, const MemberSet*>& out) {
    if (cls->base) CollectMembers(cls->base, which, out);
    for (auto& [name, set] : cls->*which) out[name] = &set;
}
void CollectRaw(const ClassInfo* cls, std::map<std::string, const lua_CFunction*>& out) {
    if (cls->base) CollectRaw(cls->base, out);
    for (auto& [name, f] : cls->rawMethods) out[name] = &f;
}

// A raw member (a Lua C function kept in its class's description) inside the exception boundary
// of every member.
void PushRawFunction(lua_State* L, const lua_CFunction* f) {
    lua_pushlightuserdata(L, const_cast<lua_CFunction*>(f));
    lua_pushcclosure(L, CallRaw, 1);
}

// A member set as a Lua function; one with a single overload calls it directly.
void PushMemberFunction(lua_State* L, const MemberSet* set) {
    lua_CFunction f = CallMember;
    if (set->overloads.size() == 1 && set->overloads.front()->direct) f = set->overloads.front()->direct;
    lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
    lua_pushcclosure(L, f, 1);
}

void PushMemberTable(lua_State* L, const std::map<std::string, const MemberSet*>& members, bool asClosures) {
    StackGuard guard(L, 1);
    lua_createtable(L, 0, static_cast<int>(members.size()));
    for (auto& [name, set] : members) {
        if (asClosures) PushMemberFunction(L, set);
        else lua_pushlightuserdata(L, const_cast<MemberSet*>(set));
        lua_setfield(L, -2, name.c_str());
    }
}

using Node = ClassLayout::Node;

char kLayoutKey;  // registry: the class layout the environment was built with (light userdata)

// The instance metatable of cls, kept in the registry under the class.
void BuildInstanceMetatable(lua_State* L, const ClassInfo* cls) {
    StackGuard guard(L);
    std::map<std::string, const MemberSet*> methods, getters, setters, metas;
    CollectMembers(cls, &ClassInfo::methods, methods);
    CollectMembers(cls, &ClassInfo::getters, getters);
    CollectMembers(cls, &ClassInfo::setters, setters);
    CollectMembers(cls, &ClassInfo::metas, metas);
    std::map<std::string, const lua_CFunction*> raw;
    CollectRaw(cls, raw);

    lua_newtable(L);  // metatable
    int mt = lua_gettop(L);
    PushMemberTable(L, methods, true);
    for (auto& [name, f] : raw) {
        PushRawFunction(L, f);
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
        PushMemberFunction(L, set);
        lua_setfield(L, mt, name.c_str());
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, cls);
}

// Whether the instance metatable of cls is in the registry already.
bool HasInstanceMetatable(lua_State* L, const ClassInfo* cls) {
    const bool made = lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE;
    lua_pop(L, 1);
    return made;
}

// Fills the class table at ct: static members, enumeration values, __type and its metatable.
void FillClassTable(lua_State* L, const ClassInfo* cls, int ct) {
    StackGuard guard(L);
    std::map<std::string, const MemberSet*> statics, sget, sset;
    CollectMembers(cls, &ClassInfo::statics, statics);
    CollectMembers(cls, &ClassInfo::staticGetters, sget);
    CollectMembers(cls, &ClassInfo::staticSetters, sset);
    for (auto& [name, set] : statics) {
        PushMemberFunction(L, set);
        lua_setfield(L, ct, name.c_str());
    }
    for (auto& [name, f] : cls->rawStatics) {
        PushRawFunction(L, &f);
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
}

void PushNode(lua_State* L, const Node* node, bool lazy);

// Makes the child `name` of the namespace table at idx (whose node is node) unless it was made
// before; pushes it, or nothing when there is no such child or it was made before (a script that
// set it to nil keeps it nil). made is the index of the namespace's table of made names.
bool MakeChild(lua_State* L, int idx, const Node* node, int made, std::string_view name) {
    auto it = node->children.find(name);
    if (it == node->children.end()) return false;
    lua_pushlstring(L, name.data(), name.size());
    if (lua_rawget(L, made) != LUA_TNIL) {
        lua_pop(L, 1);
        return false;
    }
    lua_pop(L, 1);
    PushNode(L, it->second, true);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, idx);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushboolean(L, 1);
    lua_rawset(L, made);
    return true;
}

// __index of a namespace table. Upvalues: its node, its table of made names.
int NamespaceIndex(lua_State* L) {
    StackGuard guard(L);
    size_t len = 0;
    const char* name = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &len) : nullptr;
    const Node* node = static_cast<const Node*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (name && MakeChild(L, 1, node, lua_upvalueindex(2), std::string_view(name, len))) return guard.Results(1);
    lua_pushnil(L);
    return guard.Results(1);
}

// __newindex of a namespace table, for a name not in the table yet: the script's value replaces
// the child of that name, which is then never made.
int NamespaceNewIndex(lua_State* L) {
    StackGuard guard(L);
    if (lua_type(L, 2) == LUA_TSTRING) {
        lua_pushvalue(L, 2);
        lua_pushboolean(L, 1);
        lua_rawset(L, lua_upvalueindex(1));
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    guard.Expect(-2);  // the key and the value
    return 0;
}

// The raw next of a table (what pairs walks with).
int RawNext(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 2);
    if (lua_next(L, 1)) return 2;
    lua_pushnil(L);
    return 1;
}

// __pairs of a namespace table: makes every child first, so that a walk sees what a read would.
int NamespacePairs(lua_State* L) {
    StackGuard guard(L);
    const Node* node = static_cast<const Node*>(lua_touserdata(L, lua_upvalueindex(1)));
    for (auto& [name, child] : node->children)
        if (MakeChild(L, 1, node, lua_upvalueindex(2), name)) lua_pop(L, 1);
    lua_pushcfunction(L, RawNext);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return guard.Results(3);
}

// Pushes the table of node: a class table (with its instance metatable) or a namespace table. The
// tables below a class table are made with it; a lazy namespace table makes its children on
// first use.
void PushNode(lua_State* L, const Node* node, bool lazy) {
    StackGuard guard(L, 1);
    lua_newtable(L);
    const int t = lua_gettop(L);
    if (node->cls) {
        FillClassTable(L, node->cls, t);
        if (!HasInstanceMetatable(L, node->cls)) BuildInstanceMetatable(L, node->cls);
        lazy = false;
    }
    if (!lazy) {
        for (auto& [name, child] : node->children) {  // raw: a class table's metatable guards its fields
            lua_pushlstring(L, name.data(), name.size());
            PushNode(L, child, false);
            lua_rawset(L, t);
        }
        return;
    }
    lua_createtable(L, 0, 3);  // its metatable
    const int mt = lua_gettop(L);
    lua_pushlightuserdata(L, const_cast<Node*>(node));
    lua_newtable(L);  // the names made (or set by a script)
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, NamespaceNewIndex, 1);
    lua_setfield(L, mt, "__newindex");
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, NamespaceIndex, 2);
    lua_setfield(L, mt, "__index");
    lua_pushcclosure(L, NamespacePairs, 2);
    lua_setfield(L, mt, "__pairs");
    lua_setmetatable(L, t);
}

}  // namespace

void PushClassRoot(lua_State* L) {
    const ClassLayout& layout = Registry::Get().layout();
    lua_pushlightuserdata(L, const_cast<ClassLayout*>(&layout));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kLayoutKey);
    PushNode(L, layout.root, true);
}

bool EnsureInstanceMetatable(lua_State* L, const ClassInfo* cls) {
    StackGuard guard(L);
    if (HasInstanceMetatable(L, cls)) return true;
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kLayoutKey);
    const auto* layout = static_cast<const ClassLayout*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!layout || !layout->Of(cls)) return false;  // declared after this environment was built
    BuildInstanceMetatable(L, cls);
    return true;
}


}  // namespace lua::detail
