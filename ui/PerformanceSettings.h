#pragma once
// Classifies the device into a performance tier on its first run (memory, processor frequency,
// graphics chip), keeps the tier in the preference store under "quality", and lowers the
// rendering resolution of the two lower tiers when the component wakes.
#include <string>

#include "engine/GameObject.h"

class PerformanceSettings : public engine::MonoBehaviour {
    GLYPH_OBJECT(PerformanceSettings, engine::MonoBehaviour)
public:
    // The stored tier; classifies and stores it first when there is none.
    static int GetQualityConfig();
    // The tier of this device from its reported facts.
    static int _matchCPU_Android();
    // The tier from given facts (memory in MB, frequency in MHz, graphics vendor and device names).
    static int MatchTier(int memoryMb, int frequencyMhz, const std::string& vendor, const std::string& device);
    // 2 for a capable graphics chip, else 0.
    static int GraphicsClass(const std::string& vendor, const std::string& device);
    // Sets the rendering resolution for a tier and the current screen size.
    static void ApplyTier(int tier);

protected:
    void Awake() override;

private:
    engine::Routine SetUp();
};
