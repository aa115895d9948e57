#include "scripting/ScriptingModule.h"

#include "engine/Serialization.h"
#include "scripting/CoroutineRunner.h"
#include "scripting/Loom.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/Messenger.h"
#include "scripting/ScriptBehaviour.h"
#include "scripting/UIEventRelays.h"

void RegisterScripting() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<LuaBehaviour>();
    engine::ComponentRegistry::Register<LuaInject>();
    engine::ComponentRegistry::Register<XLuaObject>();
    engine::ComponentRegistry::Register<LuaGOPrint>();
    engine::ComponentRegistry::Register<ApplicationBehaviour>();
    engine::ComponentRegistry::Register<CollisionBehaviour>();
    engine::ComponentRegistry::Register<Collision2DBehaviour>();
    engine::ComponentRegistry::Register<TriggerBehaviour>();
    engine::ComponentRegistry::Register<Trigger2DBehaviour>();
    engine::ComponentRegistry::Register<MouseBehaviour>();
    engine::ComponentRegistry::Register<ButtonEventInterceptor>();
    engine::ComponentRegistry::Register<TouchEventCallLua>();
    engine::ComponentRegistry::Register<TouchEventPass>();
    engine::ComponentRegistry::Register<CoroutineRunner>();
    engine::ComponentRegistry::Register<Loom>();
    engine::ComponentRegistry::Register<MessengerHelper>();
}
