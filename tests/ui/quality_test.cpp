// The device quality tier (classification, storage, resolution) and the canvas screen fit.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "tests/support/Testing.h"
#include "engine/ui/Canvas.h"
#include "ui/PerformanceSettings.h"
#include "ui/Quality.h"
#include "ui/ScreenFit.h"

using namespace engine;

namespace {

// Follows a device's quality tier from its hardware figures to the screen. MatchTier is first
// checked directly against a table; after that an overridden SystemInfo feeds GetQualityConfig,
// which stores its answer in PlayerPrefs under "quality", and a waking PerformanceSettings
// component turns the stored tier into a resolution. The last test is separate and checks how the
// canvas scaler's match value follows the screen's shape. Device info, preferences and screen size
// are static state, so the tests set what they depend on before acting.
TEST(QualityTier, ClassifiesByMemoryFrequencyAndGraphicsChip) {
    struct Case {
        int memory, frequency;
        const char* vendor;
        const char* device;
        int tier;
    } cases[] = {
        {3000, 2400, "Qualcomm", "Adreno (TM) 618", Quality::MIDDLE_QUALITY},  // c3 '6', memory below 4000
        {6000, 2800, "Qualcomm", "Adreno (TM) 540", Quality::HIGH_QUALITY},    // c3 '5', c2 '4'
        {6000, 2800, "Qualcomm", "Adreno (TM) 530", Quality::MIDDLE_QUALITY},  // c2 '3': not capable
        {6000, 2800, "Qualcomm", "Adreno (TM) 430", Quality::MIDDLE_QUALITY},
        {4000, 1800, "Imagination", "PowerVR", Quality::LOW_QUALITY},
        {4000, 1800, "ARM", "Mali-G76", Quality::MIDDLE_QUALITY},
        {4000, 1800, " ARM ", " Mali-G76 ", Quality::MIDDLE_QUALITY},  // names are trimmed
        {4000, 1800, "ARM", "Mali-T880", Quality::LOW_QUALITY},
        {1900, 3000, "ARM", "Mali-G76", Quality::LOW_QUALITY},
        {8000, 1400, "ARM", "Mali-G76", Quality::LOW_QUALITY},
        {8000, 2100, "Other", "", Quality::MIDDLE_QUALITY},
        {8000, 2200, "ARM", "Mali-G710", Quality::HIGH_QUALITY},
        // Names too short to hold a chip number are no capable chip (and read nothing outside).
        {8000, 2200, "Qualcomm", "64", Quality::MIDDLE_QUALITY},
        {8000, 1500, "Qualcomm", "", Quality::LOW_QUALITY},
    };
    // Rows are best read in pairs where one input changes. Mali-G76 at 1800 MHz is middle with
    // 4000 MB, but the same chip is low at 1900 MB or at 1400 MHz, however good the other figure
    // is. At 8000 MB and 2200 MHz the chip decides between high and middle.
    for (const Case& c : cases)
        EXPECT_EQ(PerformanceSettings::MatchTier(c.memory, c.frequency, c.vendor, c.device), c.tier)
            << c.memory << " MB, " << c.frequency << " MHz, " << c.vendor << " / " << c.device;
}

class QualityWorld : public ::testing::Test {
protected:
    engine::testing::ScopedEngine env;
    engine::testing::LogCapture logs;
    // Builds on a default DeviceInfo, so a second call replaces the whole earlier device and does
    // not merge with it.
    void SetDevice(int memory, int frequency, const char* vendor, const char* device) {
        DeviceInfo d;
        d.systemMemorySize = memory;
        d.processorFrequency = frequency;
        d.graphicsDeviceVendor = vendor;
        d.graphicsDeviceName = device;
        SystemInfo::Override(d);
    }
    // The override is static and would reach later tests, so a default device is put in its place.
    void TearDown() override { SystemInfo::Override(DeviceInfo{}); }
};

TEST_F(QualityWorld, FirstRunStoresAndLogsTheTierLaterRunsReadIt) {
    // A tier left in the preferences would be read back, and the classification under test would
    // not run.
    PlayerPrefs::DeleteAll();
    SetDevice(6000, 2800, "Qualcomm", "Adreno (TM) 540");
    EXPECT_EQ(PerformanceSettings::GetQualityConfig(), Quality::HIGH_QUALITY);
    EXPECT_EQ(PlayerPrefs::GetInt("quality"), 400);
    EXPECT_EQ(logs.count("quality=400"), 1);
    // The stored tier and the device now disagree: 300 is middle, while the new device has just
    // 1000 MB and 1000 MHz. Getting middle shows that the stored value wins.
    PlayerPrefs::SetInt("quality", 300);
    SetDevice(1000, 1000, "", "");
    EXPECT_EQ(PerformanceSettings::GetQualityConfig(), Quality::MIDDLE_QUALITY);
    EXPECT_EQ(logs.count("quality="), 1);  // no classification again
}

TEST_F(QualityWorld, LowerTiersLowerTheResolutionWhenTheComponentWakes) {
    struct Case {
        int tier, w, h, rw, rh;
    } cases[] = {
        {Quality::LOW_QUALITY, 1080, 2340, 750, 1625},
        {Quality::LOW_QUALITY, 1000, 1300, 750, 974},   // 1.3 in single precision: 974.99994, truncated
        {Quality::LOW_QUALITY, 720, 936, 720, 936},     // not wider than 750: kept
        {Quality::MIDDLE_QUALITY, 720, 1280, 1080, 1920},  // also on narrower screens
        {Quality::MIDDLE_QUALITY, 1440, 3120, 1080, 2340},
        {Quality::HIGH_QUALITY, 1440, 3120, 1440, 3120},
    };
    for (const Case& c : cases) {
        // Both size and resolution are set again for each row, since the row before may have
        // lowered the resolution.
        Screen::SetSize(c.w, c.h);
        Screen::SetResolution(c.w, c.h, true);
        // The tier has to be stored before the component is added: the resolution is read right
        // after AddComponent, with no frame in between.
        PlayerPrefs::SetInt("quality", c.tier);
        GameObject::Create("Settings")->AddComponent<PerformanceSettings>();
        // The height keeps the screen's proportions: 1080x2340 at low becomes 750 wide and 750 *
        // 2340 / 1080 = 1625 high.
        EXPECT_EQ(Screen::resolutionWidth(), c.rw) << c.tier << " " << c.w << "x" << c.h;
        EXPECT_EQ(Screen::resolutionHeight(), c.rh) << c.tier << " " << c.w << "x" << c.h;
    }
}

TEST_F(QualityWorld, ScreenFitMatchesWidthBelowTheReferenceAspectElseHeight) {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    go->AddComponent<ScreenFit>();
    struct Case {
        int w, h;
        float match;
    } cases[] = {{1080, 1920, 0}, {2436, 1125, 1}, {1136, 640, 1}, {1135, 640, 0}, {0, 0, 0}};
    // The switch lies between 1135 / 640 = 1.7734, which matches width, and 1136 / 640 = 1.775,
    // which matches height. A screen of 0x0 has no aspect and must still give 0.
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        // The fit is looked at after a frame, so a screen that changes size while running is
        // covered too.
        env.Frames(1);
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
}

}  // namespace
