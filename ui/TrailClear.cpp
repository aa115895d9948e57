/*
 * Looks up the trail renderer once in Awake, then clears it on each enable if present.
 */
#include "ui/TrailClear.h"

#include "engine/Particles.h"
#include "engine/Serialization.h"

void TrailClear::Awake() { trail_ = engine::Handle<engine::TrailRenderer>(GetComponent<engine::TrailRenderer>()); }

void TrailClear::OnEnable() {
    if (engine::TrailRenderer* t = trail_.get()) t->Clear();
}
