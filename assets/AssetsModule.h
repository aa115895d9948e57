#pragma once
#include "engine/ModuleParts.h"

// What the assets folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// AssetsModule.cpp: component types, record types and seams the folder installs.
void RegisterAssets();
// AssetsModuleBindings.cpp: the folder's Lua classes.
void BindAssets();

// The folder's bindings files, in the order BindAssets() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_ASSETS_BINDING_FILES(X) \
    X(Asset)
GLYPH_ASSETS_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
