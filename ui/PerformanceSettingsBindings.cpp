/*
 * Exposes the quality tiers and the device classification to Lua.
 */
#include "ui/PerformanceSettings.h"
#include "ui/Quality.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindPerformanceSettingsClass() {
    // Scripts can compare the result of GetQualityConfig with these constants instead of repeating
    // the numbers; MatchTier and ApplyTier stay on the C++ side.
    lua::Class<Quality>("Quality")
        .Const("HIGH_QUALITY", Quality::HIGH_QUALITY)
        .Const("MIDDLE_QUALITY", Quality::MIDDLE_QUALITY)
        .Const("LOW_QUALITY", Quality::LOW_QUALITY);
    lua::Class<PerformanceSettings>("PerformanceSettings")
        .Base<engine::MonoBehaviour>()
        .Static("GetQualityConfig", &PerformanceSettings::GetQualityConfig)
        .Static("_matchCPU_Android", &PerformanceSettings::_matchCPU_Android);
}

void BindPerformanceSettingsClasses() {
    BindPerformanceSettingsClass();
}
