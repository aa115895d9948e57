#pragma once
// What the game folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// GameModule.cpp: component types, record types and seams the folder installs.
void RegisterGame();
// GameModuleBindings.cpp: the folder's Lua classes.
void BindGame();
