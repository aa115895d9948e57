#pragma once
#include "engine/ModuleParts.h"

// What the game folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// GameModule.cpp: component types, record types and seams the folder installs.
void RegisterGame();
// GameModuleBindings.cpp: the folder's Lua classes.
void BindGame();

// The folder's bindings files, in the order BindGame() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_GAME_BINDING_FILES(X) \
    X(Game)
GLYPH_GAME_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
