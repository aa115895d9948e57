#pragma once
// How the script binding components reach the Lua host's environment.
namespace lua { class Env; }

namespace scripting {

// The Lua host's current environment (the host is found or created), or null when it has none.
lua::Env* HostLuaEnv();

}  // namespace scripting
