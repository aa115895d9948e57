#pragma once
#include "engine/ModuleParts.h"

// What the launch folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// LaunchModule.cpp: component types, record types and seams the folder installs.
void RegisterLaunch();
// LaunchModuleBindings.cpp: the folder's Lua classes.
void BindLaunch();

// The folder's bindings files, in the order BindLaunch() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_LAUNCH_BINDING_FILES(X) \
    X(GameLaunch) \
    X(AssetbundleUpdater) \
    X(LaunchDialog) \
    X(BasicLanguageUtils)
GLYPH_LAUNCH_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
