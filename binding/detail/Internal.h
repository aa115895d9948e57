#pragma once
// Shared by the sources of the binding layer only: the userdata layouts, the registry keys, and
// the pieces one job hands to another when an environment is built.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "binding/detail/Core.h"
#include "binding/detail/Members.h"

namespace lua::detail {

constexpr uint32_t kBoxMagic = 0x6C756142;  // tags the userdata of host objects

struct BoxUserdata {
    uint32_t magic;
    ObjectBox box;
};
struct ExceptionBox {
    std::exception_ptr e;
};
struct FunctionBox {
    std::shared_ptr<HostFunctionBase> fn;
};

extern char kCacheKey;    // registry: weak-valued identity cache, host address -> userdata
extern char kLoadersKey;  // registry: table of native module openers by name
inline const char* const kHostExceptionMeta = "glyph.HostException";
inline const char* const kHostFunctionMeta = "glyph.HostFunction";

// The text of a kept host exception.
std::string ExceptionText(const std::exception_ptr& e);
// Text form of the value at idx without calling into Lua code unprotected.
std::string SafeText(lua_State* L, int idx);

// Metamethods (Metamethods.cpp).
int CallMember(lua_State* L);
// A raw member: the Lua C function at upvalue 1 (a pointer to it), called through CallHost.
int CallRaw(lua_State* L);
int CallCtor(lua_State* L);
int InstIndex(lua_State* L);
int InstNewIndex(lua_State* L);
int StaticIndex(lua_State* L);
int StaticNewIndex(lua_State* L);
int EnumCastFrom(lua_State* L);
int GcBox(lua_State* L);
int BoxToString(lua_State* L);
int BoxEq(lua_State* L);
int TypeOf(lua_State* L);
// The metatables of host exceptions and host functions, made once per state.
void RegisterHostMetatables(lua_State* L);

// Class tables (ClassTables.cpp): pushes the CS table of a new state, which makes the namespace and
// class tables below it as scripts reach them.
void PushClassRoot(lua_State* L);
// Makes the instance metatable of cls in the registry unless it is there; false when cls was
// declared after the environment was built (it is not bound there).
bool EnsureInstanceMetatable(lua_State* L, const ClassInfo* cls);

// Boxes (Boxes.cpp): the registry tables boxes need, made once per state.
void RegisterBoxTables(lua_State* L);

}  // namespace lua::detail
