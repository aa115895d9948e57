#pragma once
// What the core folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// CoreModule.cpp: component types, record types and seams the folder installs.
void RegisterCore();
// CoreModuleBindings.cpp: the folder's Lua classes.
void BindCore();
