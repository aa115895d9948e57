// The analytics facade from the scripts: every operation's parameter schema in the record file,
// the gate, the time text of LogGameEnd, and the social-network events of ad revenue.
#include "ads/FaceBookMono.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Calls the analytics facade from Lua and compares what lands in the record file, parameter by
// parameter and in order. With the gate open each operation must send one event with its own
// schema; with the gate closed the event and property records stay empty, while paid impressions
// still reach the social network's SDK. That SDK becomes active some time after its component is
// created, so the tests wait for the activation count before they expect its events.
class AnalyticsEvents : public ads_test::AdsTest {};

TEST_F(AnalyticsEvents, EachOperationSendsItsSchemaInOrder) {
    OpenGate();
    // Type and level are sent twice, first both as text and then both as integers; level(2, 15)
    // gives "2", "15", 2, 15.
    auto level = [](int type, int lvl) {
        return Params({{"puzzleTypeS", "text", std::to_string(type)}, {"levelS", "text", std::to_string(lvl)},
                       {"puzzleType", "integer", type}, {"level", "integer", lvl}});
    };
    auto unit = Params({{"ad_unit", "text", "unit-7"}});
    struct Case {
        const char* call;
        const char* name;
        nlohmann::json params;
    };
    // The last argument of the call, 4, is the tips count and comes first in the event; the 3
    // before it is the mistake count. The time is kept as it was passed, leading blank included,
    // and is also sent as the integer 93. The four level parameters follow.
    nlohmann::json end = Params({{"tipsTimesS", "text", "4"}, {"tipsTimes", "integer", 4}, {"mistakeTimesS", "text", "3"},
                                 {"mistakeTimes", "integer", 3}, {"time", "text", " 93"}, {"timeI", "integer", 93}});
    for (auto& p : level(1, 2)) end.push_back(p);
    const Case cases[] = {
        {"LogEvent('e_plain')", "e_plain", nlohmann::json::array()},
        {"LogGameStart('e_start', 2, 15)", "e_start", level(2, 15)},
        {"LogMaxMistake('e_mistake', 1, -1)", "e_mistake", level(1, -1)},
        {"LogEventWithLevel('e_level', 3, 4)", "e_level", level(3, 4)},
        {"LogRestart('e_restart', 0, 0)", "e_restart", level(0, 0)},
        {"LogRevive('e_revive', 5, 6)", "e_revive", level(5, 6)},
        {"LogGameEnd('e_end', 1, 2, ' 93', 3, 4)", "e_end", end},
        {"LogUnlockAchievement('e_ach', 12)", "e_ach", Params({{"achieveIdS", "text", "12"}, {"achieveId", "integer", 12}})},
        {"LogAdTryLoad('e_try', 'unit-7')", "e_try", unit},
        {"LogAdLoaded('e_loaded', 'unit-7')", "e_loaded", unit},
        {"LogAdShow('e_show', 'unit-7')", "e_show", unit},
        {"LogAdClose('e_close', 'unit-7')", "e_close", unit},
        {"LogAdClick('e_click', 'unit-7')", "e_click", unit},
        {"LogAdFailLoad('e_fail', 'unit-7', 3)", "e_fail", Params({{"error_code", "integer", 3}, {"ad_unit", "text", "unit-7"}})},
        {"LogAdPaid('e_paid', 'unit-7', 0.25, 'USD')", "e_paid",
         Params({{"value", "floating", 0.25}, {"currency", "text", "USD"}, {"ad_unit", "text", "unit-7"}})},
        {"LogSoundState('e_sound', true)", "e_sound", Params({{"sound_state", "text", "True"}})},
        {"LogSoundState('e_sound_off', false)", "e_sound_off", Params({{"sound_state", "text", "False"}})},
        {"LogSetLanguage('e_lang', 'French')", "e_lang", Params({{"language_name", "text", "French"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        env->DoString(std::string("CS.EventAnalyze.") + c.call);
        auto sent = Events(c.name);
        // Every case uses an event name of its own, so a size of 1 shows both that the event was
        // sent and that it was not sent twice.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["parameters"], c.params);
    }
    env->DoString("CS.EventAnalyze.SetUserProperty('lang', 'fr')");
    EXPECT_EQ(Records("user_property").back()["value"], "fr");
    env->DoString("CS.EventAnalyze.LogError('boom')");
    EXPECT_EQ(Records("crash_report").back()["type"], "CrashlyticsLuaException");
}

TEST_F(AnalyticsEvents, AMalformedTimeTextRaisesBeforeAnythingIsSent) {
    OpenGate();
    // A colon, an empty text, trailing letters and a number too large for a 32-bit int are all
    // refused.
    for (const char* bad : {"1:33", "", "12x", "99999999999"}) {
        SCOPED_TRACE(bad);
        // pcall turns the raised error into the globals ok and err, so the chunk itself ends
        // normally and the loop can go on.
        env->DoString(std::string("ok, err = pcall(CS.EventAnalyze.LogGameEnd, 'e_end', 1, 2, '") + bad + "', 0, 0) err = tostring(err)");
        EXPECT_FALSE(env->GetGlobal<bool>("ok"));
        EXPECT_NE(env->GetGlobal<std::string>("err").find(bad), std::string::npos);
    }
    EXPECT_TRUE(Events("e_end").empty());
    env->DoString("CS.EventAnalyze.LogGameEnd('e_end', 1, 2, '-7', 0, 0)");
    // Index 5 is timeI, after the two tips values, the two mistake values and the time text. A
    // sign is accepted, so "-7" arrives as -7.
    EXPECT_EQ(Events("e_end")[0]["parameters"][5]["value"], -7);
}

TEST_F(AnalyticsEvents, AClosedGateDropsEverythingButTheSocialNetworkEvents) {
    // Set before the first call of the facade, so the gate cannot open in the meantime.
    platform::AnalyticsService::SetDependencyStatus(platform::DependencyStatus::UnavailableDisabled);
    // The first paid impression creates the social component; the SDK is not initialised yet.
    env->DoString("CS.EventAnalyze.LogAdPaid('ad_paid', 'u', 0.5, 'USD')");
    EXPECT_NE(engine::GameObject::Find("Boot/FaceBookMono"), nullptr);
    EXPECT_TRUE(Social("app_event").empty());
    ASSERT_TRUE(Until([] { return platform::SocialSdk::ActivationCount() == 1; }));

    // Waits until the dependency check has failed, so that the gate is closed for good and not
    // just waiting to open.
    ASSERT_TRUE(Until([&] { return log.contains("Could not resolve"); }));
    ASSERT_FALSE(FireBaseMono::GateOpen());
    env->DoString(R"(
        CS.EventAnalyze.LogEvent('dropped')
        CS.EventAnalyze.SetUserProperty('p', 'v')
        CS.EventAnalyze.LogGameEnd('dropped', 1, 1, 'not a number', 0, 0)   -- closed gate: not even parsed
        CS.EventAnalyze.LogAdPaid('ad_paid', 'u-1', 1.25, 'EUR')
        CS.EventAnalyze.LogAdPaid('ad_paid_hide', 'u-1', 1.0, 'EUR')
    )");
    EXPECT_TRUE(Records("event").empty());
    EXPECT_TRUE(Records("user_property").empty());
    auto app = Social("app_event");
    // The two impressions of the last chunk. The 0.5 USD one sent before the SDK was active was
    // not kept for later, or it would be the first entry here.
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[0]["name"], "ad_paid");
    EXPECT_EQ(app[0]["value_to_sum"], 1.25);
    EXPECT_EQ(app[0]["parameters"], (nlohmann::json{{"adUnit", "u-1"}, {"currencyCode", "EUR"}}));
    auto purchase = Social("purchase");
    ASSERT_EQ(purchase.size(), 1u);  // only for "ad_paid"
    EXPECT_EQ(purchase[0]["amount"], 1.25);
    EXPECT_EQ(purchase[0]["currency"], "EUR");
    EXPECT_EQ(purchase[0]["parameters"], (nlohmann::json{{"adUnit", "u-1"}}));
}

TEST_F(AnalyticsEvents, ReturningFromPauseActivatesTheAppAgain) {
    FaceBookMono::Instance();
    ASSERT_TRUE(Until([] { return platform::SocialSdk::ActivationCount() == 1; }));
    eng.engine().SetApplicationPause(true);
    Settle();
    // Going into the pause adds no activation; the count rises on the way back.
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 1);
    eng.engine().SetApplicationPause(false);
    Settle();
    EXPECT_EQ(platform::SocialSdk::ActivationCount(), 2);
}

}  // namespace
