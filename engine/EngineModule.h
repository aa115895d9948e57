#pragma once
#include "engine/ModuleParts.h"

// What the engine folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// EngineModule.cpp: component types, record types and seams the folder installs.
void RegisterEngine();
// EngineModuleBindings.cpp: the folder's Lua classes.
void BindEngine();

// The folder's bindings files, in the order BindEngine() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_ENGINE_BINDING_FILES(X) \
    X(Engine) \
    X(Rendering) \
    X(Texture) \
    X(Ui) \
    X(Graphics) \
    X(Particles)
GLYPH_ENGINE_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
