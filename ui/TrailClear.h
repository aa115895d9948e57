#pragma once
// Clears the trail of its object's trail renderer each time it is enabled.
#include "engine/GameObject.h"

namespace engine { class TrailRenderer; }

class TrailClear : public engine::MonoBehaviour {
    GLYPH_OBJECT(TrailClear, engine::MonoBehaviour)
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Handle<engine::TrailRenderer> trail_;
};
