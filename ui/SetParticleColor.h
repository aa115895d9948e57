#pragma once
// Lets scripts recolour the particle system of its object.
#include "engine/GameObject.h"

namespace engine { class ParticleSystem; }

class SetParticleColor : public engine::MonoBehaviour {
    GLYPH_OBJECT(SetParticleColor, engine::MonoBehaviour)
public:
    // The system's start colour becomes a gradient of that one colour. Without a particle
    // system, one warning.
    void setColor(const engine::Color& color);

protected:
    void Awake() override;

private:
    engine::Handle<engine::ParticleSystem> system_;
};
