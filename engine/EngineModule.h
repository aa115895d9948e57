#pragma once
// What the engine folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// EngineModule.cpp: component types, record types and seams the folder installs.
void RegisterEngine();
// EngineModuleBindings.cpp: the folder's Lua classes.
void BindEngine();
