#pragma once
// What the assets folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// AssetsModule.cpp: component types, record types and seams the folder installs.
void RegisterAssets();
// AssetsModuleBindings.cpp: the folder's Lua classes.
void BindAssets();
