/*
 * Makes the click-through blocker reachable from Lua: scripts choose the target, as a property or
 * through SetTarget, and subscribe to OnPointerEvent to hear the name of each pointer event.
 */
#include "binding/LuaEnv.h"
#include "ui/EventPermeate.h"
#include "ui/UiModule.h"

static void BindEventPermeateClass() {
    using Guidence::EventPermeate;
    lua::Class<EventPermeate>("Guidence.EventPermeate")
        .Base<engine::MonoBehaviour>()
        .Property("target", &EventPermeate::target, &EventPermeate::SetTarget)
        .Method("SetTarget", &EventPermeate::SetTarget)
        .Method("ExecuteLuaFuncCall", &EventPermeate::ExecuteLuaFuncCall)
        .Event("OnPointerEvent", &EventPermeate::OnPointerEvent);
}

void BindEventPermeateClasses() {
    BindEventPermeateClass();
}
