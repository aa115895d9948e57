/*
 * Averages the frame rate over short windows: Update adds one sample per frame and publishes the
 * mean when the window's time runs out, and OnGUI draws it through Shown.
 */
#include "ui/Fps.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/JsonFields.h"

using namespace engine;

void Fps::Update() {
    const float dt = Time::deltaTime();
    if (!(dt > 0)) return;  // a paused or empty frame has no rate
    timeleft -= dt;
    // Delta time is already scaled, so the scale is divided out again: at scale 2 a real frame of
    // 0.01 s has dt 0.02, and 2 / 0.02 gives 100.
    accum += Time::timeScale() / dt;
    frames += 1;
    if (timeleft <= 0) {
        fps = accum / frames;
        timeleft = 0.5f;
        accum = 0;
        frames = 0;
    }
}

std::string Fps::Shown() const {
    // Casting an infinite or NaN value to an integer is undefined, so such a rate is shown as 0.
    if (!std::isfinite(fps)) return "0";
    return std::to_string(static_cast<long long>(std::floor(fps + 1e-3f)));
}

void Fps::OnGUI() {
    GUIStyle style;
    style.fontSize = 30;
    style.textColor = Color(1, 0, 0, 1);
    GUI::Label(Rect(0, 0, 100, 20), Shown(), style);
}

void Fps::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "timeleft", timeleft);
    fields::Get(f, "accum", accum);
    fields::Get(f, "frames", frames);
}
