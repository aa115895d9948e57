#pragma once
// Keeps the canvas scaler of its own object matching width on screens narrower than the
// reference aspect 1136 / 640 and height on wider ones; fits on start and every frame.
#include "engine/GameObject.h"

namespace engine { class CanvasScaler; }

class ScreenFit : public engine::MonoBehaviour {
    GLYPH_OBJECT(ScreenFit, engine::MonoBehaviour)
public:
    static constexpr float STANDARD_WIDTH = 1136;
    static constexpr float STANDARD_HEIGHT = 640;
    // 0 (match width) below the reference aspect, else 1 (match height); 0 for an empty screen.
    static float MatchFor(int screenWidth, int screenHeight);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::CanvasScaler> scaler_;
    void Fit();
};
