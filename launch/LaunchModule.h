#pragma once
// What the launch folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// LaunchModule.cpp: component types, record types and seams the folder installs.
void RegisterLaunch();
// LaunchModuleBindings.cpp: the folder's Lua classes.
void BindLaunch();
