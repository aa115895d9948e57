#include "sdk/PermissionPrompts.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "platform/AndroidDevice.h"
#include "platform/Permission.h"


void AndroidPermission::Start() { platform::Permission::RequestUserPermission(kPostNotifications); }

void ATTSettingJumper::JumpToIOSAttSetting() {
    if (platform::Device::platform() == platform::RuntimePlatform::IPhonePlayer) {
        // The system's settings page of this app, where tracking is allowed or not.
        engine::Application::OpenURL("app-settings:");
        return;
    }
    engine::Debug::Log("Not IOS, ASK ATT Error");
}
