#include "ui/SetParticleColor.h"
#include "binding/LuaEnv.h"

static void BindSetParticleColorClass() {
    lua::Class<SetParticleColor>("SetParticleColor").Base<engine::MonoBehaviour>().Method("setColor", &SetParticleColor::setColor);
}

void BindSetParticleColorClasses() {
    BindSetParticleColorClass();
}
