/*
 * Looks up the canvas scaler and rewrites its match value every frame, so a resized screen is
 * followed.
 */
#include "ui/ScreenFit.h"

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "engine/ui/Canvas.h"

// The reference aspect is 1.775: 1024 by 768 (1.33) gives 0, 1920 by 1080 (1.78) gives 1.
float ScreenFit::MatchFor(int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    return static_cast<float>(w) / static_cast<float>(h) < STANDARD_WIDTH / STANDARD_HEIGHT ? 0.0f : 1.0f;
}

void ScreenFit::Start() {
    scaler_ = engine::Handle<engine::CanvasScaler>(GetComponent<engine::CanvasScaler>());
    Fit();
}

void ScreenFit::Update() {
    if (!scaler_) scaler_ = engine::Handle<engine::CanvasScaler>(GetComponent<engine::CanvasScaler>());
    Fit();
}

void ScreenFit::Fit() {
    if (engine::CanvasScaler* s = scaler_.get())
        s->set_matchWidthOrHeight(MatchFor(engine::Screen::width(), engine::Screen::height()));
}
