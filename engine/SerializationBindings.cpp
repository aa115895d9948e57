// Lua bindings of object templates (prefabs).
#include "engine/Serialization.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// An object's data kept as an asset (a prefab): a new object tree from it on each call.
static void BindObjectTemplateClass() {
    lua::Class<ObjectTemplate>("Engine.ObjectTemplate")
        .Base<Object>()
        .Method("Instantiate", [](ObjectTemplate& t, Transform* parent) { return t.Instantiate(parent); });
}

void BindSerializationClasses() {
    BindObjectTemplateClass();
}
