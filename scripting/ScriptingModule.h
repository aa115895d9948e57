#pragma once
#include "engine/ModuleParts.h"

// What the scripting folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// ScriptingModule.cpp: component types, record types and seams the folder installs.
void RegisterScripting();
// ScriptingModuleBindings.cpp: the folder's Lua classes.
void BindScripting();

// The folder's bindings files, in the order BindScripting() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_SCRIPTING_BINDING_FILES(X) \
    X(CoroutineRunner) \
    X(Loom) \
    X(LuaCallCSharpUtils) \
    X(ScriptCipher) \
    X(ScriptComponent) \
    X(XLuaHelper) \
    X(XLuaManager) \
    X(XLuaMessenger)
GLYPH_SCRIPTING_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
