#include "sdk/SdkModule.h"

#include "core/BuildSettings.h"
#include "engine/Serialization.h"
#include "platform/AndroidDevice.h"
#include "sdk/CallBridge.h"
#include "sdk/IAPManager.h"
#include "sdk/PermissionPrompts.h"
#include "sdk/StoreUpdate.h"
#include "sdk/WebPages.h"

void RegisterSdk() {
    // The device side's call-bridge class answers under the name this build gives it.
    platform::AndroidDevice::SetCallBridge(build_settings::kCallBridgeClass, build_settings::kCallBridgeEntry);
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<GameChannel::AndroidCallbackBridge>();
    engine::ComponentRegistry::Register<GameChannel::IOSCallBackBridge>();
    engine::ComponentRegistry::Register<UpdateMono>();
    engine::ComponentRegistry::Register<AppReview>();
    engine::ComponentRegistry::Register<IAPManager>();
    engine::ComponentRegistry::Register<InitializeUnityServices>();
    engine::ComponentRegistry::Register<AndroidPermission>();
    engine::ComponentRegistry::Register<feedBackWebView>();
    engine::ComponentRegistry::Register<privacyPolicyWebView>();
}
