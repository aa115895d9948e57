#pragma once
#include "engine/ModuleParts.h"

// What the sdk folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// SdkModule.cpp: component types, record types and seams the folder installs.
void RegisterSdk();
// SdkModuleBindings.cpp: the folder's Lua classes.
void BindSdk();

// The folder's bindings files, in the order BindSdk() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_SDK_BINDING_FILES(X) \
    X(BaseChannel) \
    X(GameSDK) \
    X(CallBridge) \
    X(StoreUpdate) \
    X(IAPManager) \
    X(PermissionPrompts) \
    X(WebPages)
GLYPH_SDK_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
