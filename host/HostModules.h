#pragma once
// What the host is made of: one entry per folder, in the order the folders are layered (lowest
// first). Each folder exposes Register<Folder>() (component and record types, seams it installs
// into lower layers) and Bind<Folder>() (its Lua classes); HostModules.cpp lists them, as a Lua
// interpreter lists its standard libraries. docs/architecture.md says how a folder is added.
#include <span>

namespace host {

struct Module {
    const char* folder;           // "net"
    void (*registerTypes)();      // may be null
    void (*bind)();               // may be null
};

// Every folder's entry, in the fixed order they are installed.
std::span<const Module> Modules();

// Installs every entry once (later calls do nothing). Executables, tests, benchmarks and fuzz
// targets call it before they build a scene or a Lua environment. Throws std::logic_error when a
// folder declares a host type that another already declared under a different name.
void Install();

}  // namespace host
