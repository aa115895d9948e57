/*
 * Asks the host anew on each call, so a replaced environment is noticed.
 */
#include "scripting/LuaHostLink.h"

#include "scripting/XLuaManager.h"

namespace scripting {

lua::Env* HostLuaEnv() {
    XLuaManager* host = XLuaManager::Instance();
    return host ? host->GetLuaEnv() : nullptr;
}

}  // namespace scripting
