#pragma once
// How the script binding components reach the Lua host's environment.
#include <functional>

namespace lua { class Env; }

namespace scripting {

// The Lua host's current environment, or null when there is none.
lua::Env* HostLuaEnv();
// Where HostLuaEnv looks (the Lua host installs itself; tests may install an environment of their own).
void SetHostLuaEnvProvider(std::function<lua::Env*()> provider);

}  // namespace scripting
