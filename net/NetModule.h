#pragma once
#include "engine/ModuleParts.h"

// What the net folder adds to the host; host/HostModules.cpp calls these once, in its fixed order.
// NetModuleBindings.cpp: the folder's Lua classes.
void BindNet();

// The folder's bindings files, in the order BindNet() runs them: each <File>Bindings.cpp defines
// Bind<File>Classes() and includes this header. A new bindings file adds its line here.
#define GLYPH_NET_BINDING_FILES(X) \
    X(Net) \
    X(BinaryWriterExtentions)
GLYPH_NET_BINDING_FILES(GLYPH_DECLARE_BINDING_FILE)
