// Lua bindings of the permission prompts (CS.AndroidPermission, CS.ATTSettingJumper).
#include "sdk/PermissionPrompts.h"
#include "binding/LuaEnv.h"
#include "sdk/SdkModule.h"

static void BindPermissionClasses() {
    lua::Class<AndroidPermission>("AndroidPermission").Base<engine::MonoBehaviour>();
    // Has no base and no instance members: scripts call the one static function.
    lua::Class<ATTSettingJumper>("ATTSettingJumper").Static("JumpToIOSAttSetting", &ATTSettingJumper::JumpToIOSAttSetting);
}

// Named after the X(PermissionPrompts) line in SdkModule.h.
void BindPermissionPromptsClasses() {
    BindPermissionClasses();
}
