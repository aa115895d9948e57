#include "ui/SetParticleColor.h"
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"

void BindSetParticleColorClass() {
    lua::Class<SetParticleColor>("SetParticleColor").Base<engine::MonoBehaviour>().Method("setColor", &SetParticleColor::setColor);
}
