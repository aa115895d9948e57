#pragma once
// What the ui folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// UiModule.cpp: component types the folder adds.
void RegisterUi();
// UiModuleBindings.cpp: the folder's Lua classes.
void BindUi();
