#pragma once
// Helpers of the script binding components (Lua side; for their .cpp files only).
#include <string>

#include "binding/LuaRef.h"

namespace scripting {

// The table a reference holds, or an empty table reference.
lua::Table AsTable(const lua::Ref& r);
// The global named name in the environment of the reference (nil when the environment is gone).
lua::Ref GlobalOf(const lua::Ref& envOf, const std::string& name);
// Whether the reference's environment is alive (calls into a dead one are skipped silently).
inline bool Live(const lua::Ref& r) { return r.alive(); }
// Whether the value is the boolean true.
bool IsTrue(const lua::Ref& r);
// Lua's name of the value's type ("nil", "number", ...).
std::string TypeName(const lua::Ref& r);

}  // namespace scripting
