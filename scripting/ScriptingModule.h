#pragma once
// What the scripting folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// ScriptingModule.cpp: component types, record types and seams the folder installs.
void RegisterScripting();
// ScriptingModuleBindings.cpp: the folder's Lua classes.
void BindScripting();
