#pragma once
// What the platform folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// PlatformModule.cpp: component types, record types and seams the folder installs.
void RegisterPlatform();
// PlatformModuleBindings.cpp: the folder's Lua classes.
void BindPlatform();
