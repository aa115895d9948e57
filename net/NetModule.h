#pragma once
// What the net folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// NetModuleBindings.cpp: the folder's Lua classes.
void BindNet();
