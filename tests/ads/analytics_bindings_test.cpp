// The analytics gate and crash reports from the scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ads/FireBaseMono.h"
#include "platform/AnalyticsService.h"
#include "tests/support/LuaTest.h"

namespace {

// Checks from Lua that a crash report made before the analytics gate opens is dropped and that one
// made afterwards is recorded once. The first chunk creates the FireBaseMono instance, frames then
// run until the gate opens, and the record file is searched by message text.
class AnalyticsScripts : public glyph_test::LuaTest {};

int ReportsWith(const std::string& text) {
    std::ifstream in(platform::AnalyticsService::RecordPath());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) if (line.find("crash_report") != std::string::npos && line.find(text) != std::string::npos) ++n;
    return n;
}

TEST_F(AnalyticsScripts, GateAndCrashReportsFromLua) {
    env->DoString(R"(
        fb = CS.FireBaseMono.Instance
        assert(fb:GetFirebaseEnabled() == false)
        CS.EventAnalyze.LogError("before the gate")
    )");
    // Gives up after 400 rounds, at least 800 ms of sleeping; if the gate is still closed then,
    // the assert in the next chunk fails.
    for (int i = 0; i < 400 && !FireBaseMono::GateOpen(); ++i) {
        eng.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    env->DoString(R"(
        assert(fb:GetFirebaseEnabled() == true)
        CS.EventAnalyze.LogError("after the gate")
    )");
    EXPECT_EQ(ReportsWith("before the gate"), 0);
    EXPECT_EQ(ReportsWith("after the gate"), 1);
    EXPECT_NE(Fails("CS.EventAnalyze.LogEror('x')").find("LogEror"), std::string::npos);
}

}  // namespace
