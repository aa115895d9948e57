/*
 * Recolours the particle system found once in Awake. A call before Awake, or on an object without
 * a system, ends in the warning and changes nothing.
 */
#include "ui/SetParticleColor.h"

#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Serialization.h"

using namespace engine;

void SetParticleColor::Awake() { system_ = Handle<ParticleSystem>(GetComponent<ParticleSystem>()); }

void SetParticleColor::setColor(const Color& color) {
    ParticleSystem* ps = system_.get();
    if (!ps) {
        Debug::LogWarning("SetParticleColor.setColor: " + name() + " has no particle system");
        return;
    }
    ps->main.startColor = MinMaxGradient(Gradient::Single(color));
}
