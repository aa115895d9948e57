/*
 * Lets Lua call setColor on the component; nothing else of its own is bound.
 */
#include "ui/SetParticleColor.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindSetParticleColorClass() {
    lua::Class<SetParticleColor>("SetParticleColor").Base<engine::MonoBehaviour>().Method("setColor", &SetParticleColor::setColor);
}

void BindSetParticleColorClasses() {
    BindSetParticleColorClass();
}
