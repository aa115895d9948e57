#pragma once
#include "engine/ModuleParts.h"

// What the platform folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// PlatformModule.cpp: component types, record types and seams the folder installs.
void RegisterPlatform();
// PlatformModuleBindings.cpp: the folder's Lua classes.
void BindPlatform();

// The folder's bindings files, in the order BindPlatform() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_PLATFORM_BINDING_FILES(X) \
    X(AndroidInterop) \
    X(AdsSdk) \
    X(RemoteConfigService)
GLYPH_PLATFORM_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
