#pragma once
// What the sdk folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// SdkModule.cpp: component types, record types and seams the folder installs.
void RegisterSdk();
// SdkModuleBindings.cpp: the folder's Lua classes.
void BindSdk();
