#pragma once
// The native modules of the Lua host, in the order they are registered, each under the name a
// script requires. Only "lpeg" and "rapidjson" exist in this build; requiring another one raises
// "module '<name>' is not available in this build".
#include <lua.h>

#include <vector>

namespace lua {

class Env;

struct NativeModule {
    const char* name;
    lua_CFunction opener;
    bool available;
};

const std::vector<NativeModule>& NativeModules();
// Registers all of them with env, in order.
void AddNativeModules(Env& env);

}  // namespace lua
