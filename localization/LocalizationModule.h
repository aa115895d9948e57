#pragma once
#include "engine/ModuleParts.h"

// What the localization folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// LocalizationModule.cpp: component types the folder adds.
void RegisterLocalization();
// LocalizationModuleBindings.cpp: the folder's Lua classes.
void BindLocalization();

// The folder's bindings files, in the order BindLocalization() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_LOCALIZATION_BINDING_FILES(X) \
    X(Localization) \
    X(LocalizedText)
GLYPH_LOCALIZATION_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
