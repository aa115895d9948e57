/*
 * Picks a performance tier for the device and sets the screen resolution to suit it. Awake starts
 * SetUp, which asks GetQualityConfig for the tier and hands it to ApplyTier. A stored tier is used
 * as it is; otherwise MatchTier derives one from memory, processor frequency and the graphics
 * class, and the result is stored.
 */
#include "ui/PerformanceSettings.h"

#include "engine/Application.h"
#include "engine/Serialization.h"
#include "ui/Quality.h"

namespace {

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// screen height / screen width x width, in single precision, truncated.
int ScaledHeight(int width, int screenWidth, int screenHeight) {
    // The division is done in float because integers would lose the ratio: a 1440 x 2880 screen at
    // width 750 gives 2 x 750 = 1500. screenWidth must not be 0, which both branches of ApplyTier
    // ensure.
    float h = static_cast<float>(screenHeight) / static_cast<float>(screenWidth) * static_cast<float>(width);
    return static_cast<int>(h);
}

}  // namespace

int PerformanceSettings::GraphicsClass(const std::string& vendorIn, const std::string& deviceIn) {
    const std::string vendor = Trim(vendorIn), device = Trim(deviceIn);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (vendor == "ARM") return device.rfind("Mali-G", 0) == 0 ? 2 : 0;
    if (vendor == "Qualcomm") {
        // The chip number's hundreds and tens ("...640"); a name too short to hold them is no
        // capable chip.
        if (device.size() < 3) return 0;
        // A name ending in 640 or 540 gives 2, while one ending in 530 or 430 gives 0.
        const char c3 = device[device.size() - 3], c2 = device[device.size() - 2];
        if (c3 > '5') return 2;
        if (c3 < '5') return 0;
        return c2 > '3' ? 2 : 0;
    }
    return 0;
}

int PerformanceSettings::MatchTier(int memory, int frequency, const std::string& vendor, const std::string& device) {
    const int g = GraphicsClass(vendor, device);
    // The checks run from weakest to strongest and the first match decides. With 6000 MB and
    // graphics class 2, 1300 MHz gives low, 1800 MHz middle and 2800 MHz high.
    if (memory < 2000 || frequency <= 1400) return Quality::LOW_QUALITY;
    if (frequency <= 1999) return g == 2 ? Quality::MIDDLE_QUALITY : Quality::LOW_QUALITY;
    if (frequency <= 2199) return Quality::MIDDLE_QUALITY;
    return memory >= 4000 && g == 2 ? Quality::HIGH_QUALITY : Quality::MIDDLE_QUALITY;
}

int PerformanceSettings::_matchCPU_Android() {
    using engine::SystemInfo;
    return MatchTier(SystemInfo::systemMemorySize(), SystemInfo::processorFrequency(), SystemInfo::graphicsDeviceVendor(),
                     SystemInfo::graphicsDeviceName());
}

int PerformanceSettings::GetQualityConfig() {
    int q = engine::PlayerPrefs::GetInt("quality", 0);
    // 0 stands for "not classified yet", so it cannot serve as a tier.
    if (q != 0) return q;
    q = _matchCPU_Android();
    engine::PlayerPrefs::SetInt("quality", q);
    engine::Debug::Log("quality=" + std::to_string(q));
    return q;
}

void PerformanceSettings::ApplyTier(int tier) {
    using engine::Screen;
    const int w = Screen::width(), h = Screen::height();
    if (tier == Quality::LOW_QUALITY) {
        // A screen no wider than 750 keeps its size, so this tier never enlarges it.
        if (w > 750) Screen::SetResolution(750, ScaledHeight(750, w, h), true);
        else Screen::SetResolution(w, h, true);
    } else if (tier == Quality::MIDDLE_QUALITY && w > 0) {
        Screen::SetResolution(1080, ScaledHeight(1080, w, h), true);
    }
}

void PerformanceSettings::Awake() { StartCoroutine(SetUp()); }

engine::Routine PerformanceSettings::SetUp() {
    ApplyTier(GetQualityConfig());
    // The co_await also makes this function a coroutine; without it the body would have to return
    // a Routine itself.
    co_await engine::WaitForEndOfFrame{};
}
