#pragma once
// What the localization folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// LocalizationModule.cpp: component types the folder adds.
void RegisterLocalization();
// LocalizationModuleBindings.cpp: the folder's Lua classes.
void BindLocalization();
