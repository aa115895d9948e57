#pragma once
#include "engine/ModuleParts.h"

// What the core folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// CoreModule.cpp: component types, record types and seams the folder installs.
void RegisterCore();
// CoreModuleBindings.cpp: the folder's Lua classes.
void BindCore();

// The folder's bindings files, in the order BindCore() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_CORE_BINDING_FILES(X) \
    X(AppConst) \
    X(GameUtility) \
    X(Logger)
GLYPH_CORE_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
