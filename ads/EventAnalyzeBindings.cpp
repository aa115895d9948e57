// Script access to the analytics facade: all of its operations, static.
#include "ads/EventAnalyze.h"
#include "binding/LuaEnv.h"
#include "ads/AdsModule.h"

// Registers the facade's static operations with Lua under their C++ names, so scripts call them on
// the class without an instance. ParseTimeText is the one public function left out, so scripts do
// not get it through this table. Scripts find an entry by its string at run time: renaming a C++
// method is harmless while the string stays, but changing a string breaks its callers without any
// compile error.
void BindEventAnalyzeClasses() {
    lua::Class<EventAnalyze>("EventAnalyze")
        .Static("LogEvent", &EventAnalyze::LogEvent)
        .Static("LogGameStart", &EventAnalyze::LogGameStart)
        .Static("LogGameEnd", &EventAnalyze::LogGameEnd)
        .Static("LogMaxMistake", &EventAnalyze::LogMaxMistake)
        .Static("LogEventWithLevel", &EventAnalyze::LogEventWithLevel)
        .Static("LogRestart", &EventAnalyze::LogRestart)
        .Static("LogRevive", &EventAnalyze::LogRevive)
        .Static("LogUnlockAchievement", &EventAnalyze::LogUnlockAchievement)
        .Static("LogAdShow", &EventAnalyze::LogAdShow)
        .Static("LogAdClick", &EventAnalyze::LogAdClick)
        .Static("LogAdLoaded", &EventAnalyze::LogAdLoaded)
        .Static("LogAdClose", &EventAnalyze::LogAdClose)
        .Static("LogAdTryLoad", &EventAnalyze::LogAdTryLoad)
        .Static("LogAdFailLoad", &EventAnalyze::LogAdFailLoad)
        .Static("LogAdPaid", &EventAnalyze::LogAdPaid)
        .Static("LogSoundState", &EventAnalyze::LogSoundState)
        .Static("LogSetLanguage", &EventAnalyze::LogSetLanguage)
        .Static("SetUserProperty", &EventAnalyze::SetUserProperty)
        .Static("LogError", &EventAnalyze::LogError);
}
