// Lua bindings of the permission prompts (CS.AndroidPermission, CS.ATTSettingJumper).
#include "sdk/PermissionPrompts.h"
#include "sdk/SdkBindings.h"
#include "binding/LuaEnv.h"

namespace sdk_bindings {

void BindPermissionClasses() {
    lua::Class<AndroidPermission>("AndroidPermission").Base<engine::MonoBehaviour>();
    lua::Class<ATTSettingJumper>("ATTSettingJumper").Static("JumpToIOSAttSetting", &ATTSettingJumper::JumpToIOSAttSetting);
}

}  // namespace sdk_bindings
