#pragma once
// A frame-rate label for testing: the mean frame rate over half-second windows, shown top left.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/GUI.h"

class Fps : public engine::MonoBehaviour, public engine::IOnGUI {
    GLYPH_OBJECT(Fps, engine::MonoBehaviour)
public:
    float timeleft = 0;
    float accum = 0;
    float frames = 0;
    float fps = 0;

    // The label text: fps rounded down to a whole number; a thousandth is allowed for the
    // rounding of binary frame times, so a steady 60 frames per second reads 60.
    std::string Shown() const;
    void OnGUI() override;

    // Fields: timeleft, accum, frames.
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Update() override;
};
