// Lua bindings of the resource loader.
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Scripts can only load; Register and ClearRegistered aren't bound. A name that finds nothing
// gives a null pointer from either function.
static void BindResourcesClass() {
    lua::Class<Resources>("Engine.Resources")
        .Static("Load", [](const std::string& name) { return Resources::Load(name); })
        .Static("LoadSprite", [](const std::string& name) { return Resources::LoadSprite(name); });
}

void BindResourcesClasses() {
    BindResourcesClass();
}
