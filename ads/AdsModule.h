#pragma once
// What the ads folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// AdsModule.cpp: component types, record types and seams the folder installs.
void RegisterAds();
// AdsModuleBindings.cpp: the folder's Lua classes.
void BindAds();
