// Ad units: load, automatic reload on the game clock, show, close, revenue, and the hand-over of
// every SDK event to the main thread.
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <memory>

#include "ads/BaseAD.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using platform::ads::LoadOutcome;
using platform::ads::MobileAds;

class AdUnits : public ads_test::AdsTest {
protected:
    // Records whether every call of a unit's lists ran on the main thread.
    void WatchThreads(BaseAD& unit) {
        auto check = [this] { if (!engine::Engine::IsMainThread()) offMain = true; };
        unit.OnAdLoaded.Add(check);
        unit.OnAdFailLoaded.Add([check](const std::optional<platform::ads::AdError>&) { check(); });
        unit.OnAdPaid.Add([check](const platform::ads::AdValue&) { check(); });
        unit.OnAdFullScreenContentOpened.Add(check);
        unit.OnAdFullScreenContentClosed.Add(check);
        unit.OnAdImpressionRecorded.Add(check);
        unit.OnAdClicked.Add(check);
    }
    std::atomic<bool> offMain{false};
};

TEST_F(AdUnits, FailedLoadReloadsAfterTwoSecondsOfGameTimeThenShowsAndPreloadsOnClose) {
    OpenGate();
    MobileAds::SetLoadSchedule("inter-1", {LoadOutcome::Failed(3, "No fill."), LoadOutcome::Loaded()});
    auto unit = std::make_shared<Interstitial>("inter", "inter-1");
    WatchThreads(*unit);
    unit->requestAD();
    EXPECT_TRUE(unit->IsRequest);
    ASSERT_TRUE(Until([&] { return !unit->IsRequest; }));
    EXPECT_FALSE(unit->IsReady);
    EXPECT_TRUE(log.contains("load_inter_failed error = No fill."));
    EXPECT_EQ(MobileAds::LoadCount("inter-1"), 1);

    // The wait stands still while the game is paused, then runs on scaled time.
    engine::Time::set_timeScale(0);
    GameSeconds(5);
    EXPECT_EQ(MobileAds::LoadCount("inter-1"), 1);
    engine::Time::set_timeScale(1);
    GameSeconds(1.9f);
    EXPECT_EQ(MobileAds::LoadCount("inter-1"), 1);
    GameSeconds(0.2f);
    EXPECT_EQ(MobileAds::LoadCount("inter-1"), 2);
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    EXPECT_EQ(unit->currentLoadCount, 0);
    EXPECT_EQ(unit->totalLoadCount, 2);

    unit->playAD();
    EXPECT_EQ(unit->totalShowTimes, 1);
    ASSERT_TRUE(Until([&] { return unit->IsShowing; }));
    EXPECT_FALSE(unit->IsReady);
    unit->playAD();  // during the show: logged, not counted
    EXPECT_TRUE(log.contains("AD_is_showing_adName = inter"));
    EXPECT_EQ(unit->totalShowTimes, 1);

    MobileAds::UserCloses();
    ASSERT_TRUE(Until([&] { return !unit->IsShowing && unit->IsReady; }));
    EXPECT_EQ(MobileAds::LoadCount("inter-1"), 3);  // the close preloads the next ad
    EXPECT_FALSE(offMain);
    EXPECT_EQ((std::vector<std::string>{"ad_try_load_inter", "ad_fail_load_inter", "ad_try_load_inter", "ad_loaded_inter",
                                        "ad_show_inter", "ad_paid_inter", "ad_paid", "ad_paid_hide", "ad_try_load_inter",
                                        "ad_close_inter", "ad_loaded_inter"}),
              EventNames());
    EXPECT_EQ(Events("ad_fail_load_inter")[0]["parameters"],
              Params({{"error_code", "integer", 3}, {"ad_unit", "text", "inter-1"}}));
}

TEST_F(AdUnits, AlwaysFailingUnitMakesSixAttemptsPerRequestUntilALoadSucceeds) {
    OpenGate();
    std::vector<LoadOutcome> fails(8, LoadOutcome::Failed(2, "Network error."));
    fails.push_back(LoadOutcome::Loaded());
    fails.push_back(LoadOutcome::Failed(2, "Network error."));
    MobileAds::SetLoadSchedule("rw-1", fails);
    auto unit = std::make_shared<Rewarded>("rw", "rw-1");
    unit->requestAD();
    GameSeconds(15);
    EXPECT_EQ(unit->totalLoadCount, 6);
    EXPECT_EQ(unit->currentLoadCount, 6);
    EXPECT_EQ(Events("ad_fail_load_rw").size(), 6u);

    unit->requestAD();  // a later request gets no automatic reload until a load succeeds
    GameSeconds(5);
    EXPECT_EQ(unit->totalLoadCount, 7);
    unit->requestAD();
    EXPECT_TRUE(unit->IsRequest);
    unit->requestAD();  // in flight: logged, nothing counted
    EXPECT_TRUE(log.contains("requesting_rw"));
    EXPECT_EQ(unit->totalLoadCount, 8);
    GameSeconds(1);

    unit->requestAD();  // the ninth load succeeds and resets the count
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    EXPECT_EQ(unit->currentLoadCount, 0);
    unit->requestAD();
    EXPECT_TRUE(log.contains("AD_ready_rw"));

    // With the automatic reload off a failure is still reported, and nothing retries.
    unit->IsReady = false;
    unit->autoReload = false;
    unit->requestAD();
    GameSeconds(5);
    EXPECT_EQ(unit->totalLoadCount, 10);
    EXPECT_EQ(Events("ad_fail_load_rw").size(), 9u);
}

TEST_F(AdUnits, ALoadResultWithNeitherAdNorErrorFailsWithTheHostsOwnCode) {
    OpenGate();
    std::vector<std::shared_ptr<BaseAD>> units = {
        std::make_shared<Interstitial>("i", "u-i"), std::make_shared<Rewarded>("r", "u-r"),
        std::make_shared<OpenApp>("o", "u-o"), std::make_shared<Banner>("b", "u-b"), std::make_shared<Native>("n", "u-n")};
    std::vector<int> codes;
    for (auto& u : units) {
        u->autoReload = false;
        u->OnAdFailLoaded.Add([&codes](const std::optional<platform::ads::AdError>& e) { codes.push_back(e ? e->code : 999); });
        MobileAds::SetLoadSchedule(u->adUnitId, {LoadOutcome::Empty()});
        u->requestAD();
    }
    ASSERT_TRUE(Until([&] { return codes.size() == units.size(); }));
    // Full-screen formats get the host's code; the banner and native SDK objects report no fill.
    EXPECT_EQ((std::vector<int>{BaseAD::kNoResultCode, BaseAD::kNoResultCode, BaseAD::kNoResultCode, 3, 3}), codes);
    EXPECT_EQ(Events("ad_fail_load_i")[0]["parameters"][0]["value"], BaseAD::kNoResultCode);
    for (auto& u : units) EXPECT_FALSE(u->IsRequest || u->IsReady);
    // A script calling the handler with nothing behaves the same.
    units[0]->mOnAdFailLoaded(std::nullopt);
    EXPECT_EQ(Events("ad_fail_load_i").size(), 2u);
}

TEST_F(AdUnits, RevenueIsScaledByAdPaidFactorOnceTheDefaultsAreInstalled) {
    MobileAds::SetPaidValue({2500000, "EUR", 3});
    auto unit = std::make_shared<Interstitial>("inter", "inter-1");
    // Gate closed: no analytics events, the paid hide factor is 1.0.
    unit->mOnAdPaid({2500000, "EUR", 3});
    EXPECT_TRUE(Records("event").empty());
    EXPECT_EQ(FireBaseMono::Instance()->GetConfigDouble("AdPaidFactor"), 1.0);

    OpenGate();
    unit->requestAD();
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    unit->playAD();
    ASSERT_TRUE(Until([&] { return !Events("ad_paid_hide").empty(); }));
    auto paid = Params({{"value", "floating", 2.5}, {"currency", "text", "EUR"}, {"ad_unit", "text", "inter-1"}});
    EXPECT_EQ(Events("ad_paid_inter")[0]["parameters"], paid);
    EXPECT_EQ(Events("ad_paid")[0]["parameters"], paid);
    EXPECT_DOUBLE_EQ(Events("ad_paid_hide")[0]["parameters"][0]["value"].get<double>(), 2.5 * 0.9);
    EXPECT_TRUE(log.contains("ad_paid_inter"));
}

// The scripts may set the counters to anything; the host's counting stops at the largest int
// (and a load count past the limit still starts no automatic reload).
TEST_F(AdUnits, CountersStopAtTheLargestInt) {
    OpenGate();
    MobileAds::SetLoadSchedule("rw-1", {LoadOutcome::Failed(2, "Network error.")});
    auto unit = std::make_shared<Rewarded>("rw", "rw-1");
    auto banner = std::make_shared<Banner>("banner", "b-1");
    constexpr int kMax = std::numeric_limits<int>::max();
    unit->currentLoadCount = unit->totalLoadCount = kMax;
    banner->totalShowTimes = kMax;
    unit->requestAD();
    banner->playAD();
    EXPECT_EQ(unit->currentLoadCount, kMax);
    EXPECT_EQ(unit->totalLoadCount, kMax);
    EXPECT_EQ(banner->totalShowTimes, kMax);
    GameSeconds(5);
    EXPECT_EQ(MobileAds::LoadCount("rw-1"), 1);
    EXPECT_EQ(unit->currentLoadCount, kMax);
}

TEST_F(AdUnits, PlayOnFormatsWithoutAShowAndAppOpenSwitch) {
    auto banner = std::make_shared<Banner>("banner", "b-1");
    auto native = std::make_shared<Native>("native", "n-1");
    banner->playAD();
    native->playAD();
    EXPECT_EQ(log.count("PlayAdByType"), 2);
    EXPECT_EQ(banner->totalShowTimes, 1);
    EXPECT_EQ(native->totalShowTimes, 1);

    auto open = std::make_shared<OpenApp>("open", "o-1");
    open->playAD();  // nothing loaded
    EXPECT_EQ(open->totalShowTimes, 0);
    open->requestAD();
    ASSERT_TRUE(Until([&] { return open->IsReady; }));
    open->canShowAppOpenAD = false;
    open->playAD();
    Settle();
    EXPECT_EQ(open->totalShowTimes, 0);
    EXPECT_FALSE(open->IsShowing);
    open->canShowAppOpenAD = true;
    open->playAD();
    ASSERT_TRUE(Until([&] { return open->IsShowing; }));
    EXPECT_EQ(open->totalShowTimes, 1);
}

TEST_F(AdUnits, ShowFailureClearsTheFlagsAndRequestsAgain) {
    auto unit = std::make_shared<Interstitial>("inter", "inter-1");
    unit->requestAD();
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    MobileAds::SetShowFails(true);
    unit->playAD();
    ASSERT_TRUE(Until([&] { return unit->totalLoadCount == 2; }));
    EXPECT_TRUE(unit->IsRequest);
    EXPECT_FALSE(unit->IsShowing);
}

TEST_F(AdUnits, ChangedUnitIdReachesOnlyTheNextRequest) {
    auto unit = std::make_shared<Interstitial>("inter", "old-id");
    unit->requestAD();
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    unit->ChangedUnitId("new-id");
    EXPECT_EQ(unit->interstitial->adUnitId(), "old-id");
    unit->IsReady = false;
    unit->requestAD();
    ASSERT_TRUE(Until([&] { return unit->IsReady; }));
    EXPECT_EQ(unit->interstitial->adUnitId(), "new-id");
    EXPECT_EQ(MobileAds::LoadCount("new-id"), 1);
}

TEST_F(AdUnits, RewardBannerAndNativeEventsReachTheirUnitsOnTheMainThread) {
    // The analytics service is missing on this device: the gate never opens.
    platform::AnalyticsService::SetDependencyStatus(platform::DependencyStatus::UnavailableOther);
    auto rewarded = std::make_shared<Rewarded>("rw", "rw-1");
    auto banner = std::make_shared<Banner>("banner", "b-1");
    auto native = std::make_shared<Native>("native", "n-1");
    for (auto* u : std::initializer_list<BaseAD*>{rewarded.get(), banner.get(), native.get()}) WatchThreads(*u);
    int rewards = 0;
    rewarded->OnUserEarnedReward.Add([&](const platform::ads::Reward& r) {
        if (!engine::Engine::IsMainThread()) offMain = true;
        rewards += static_cast<int>(r.Amount);
    });
    rewarded->requestAD();
    ASSERT_TRUE(Until([&] { return rewarded->IsReady; }));
    rewarded->playAD();
    ASSERT_TRUE(Until([&] { return rewarded->IsShowing; }));
    MobileAds::UserClicks();
    MobileAds::UserCloses();
    ASSERT_TRUE(Until([&] { return rewards > 0 && rewarded->IsReady; }));
    EXPECT_EQ(Events("ad_click_rw").size(), 0u);  // gate closed: nothing sent, state still moves

    // A banner is ready while displayed; a click opens full-screen content, its close requests a new one.
    banner->requestAD();
    ASSERT_TRUE(Until([&] { return banner->IsReady; }));
    auto firstView = banner->bannerView;
    MobileAds::UserClicks();
    ASSERT_TRUE(Until([&] { return banner->IsShowing; }));
    MobileAds::UserCloses();
    ASSERT_TRUE(Until([&] { return banner->IsReady && banner->bannerView != firstView; }));
    EXPECT_TRUE(firstView->destroyed());
    banner->hideBanner();
    EXPECT_FALSE(banner->bannerView->visible());
    banner->showBanner();
    EXPECT_TRUE(banner->bannerView->visible());

    // Native: the template is filled and registered; the icon's registration counts the impression.
    native->requestAD();
    ASSERT_TRUE(Until([&] { return native->IsReady; }));
    auto* tmpl = engine::GameObject::Create("NativeTemplate");
    auto part = [&](const char* name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent);
        return go;
    };
    auto* icon = part("adIcon_img", tmpl->transform());
    icon->AddComponent<engine::RawImage>();
    part("adChoiceIcon_img", tmpl->transform())->AddComponent<engine::RawImage>();
    part("adHeadline_text", tmpl->transform())->AddComponent<engine::Text>();
    auto* btn = part("ad_btn", tmpl->transform());
    auto* btnText = part("ad_btn_text", btn->transform())->AddComponent<engine::Text>();
    // No "adName_text": a missing part is skipped.
    int impressions = 0;
    native->OnAdImpressionRecorded.Add([&] { ++impressions; });
    native->Register(tmpl);
    EXPECT_NE(icon->GetComponent<engine::RawImage>()->texture(), nullptr);
    EXPECT_EQ(btnText->text(), native->nativeAd->GetCallToActionText());
    auto registered = native->nativeAd->Registered();
    ASSERT_EQ(registered.size(), 4u);
    EXPECT_EQ(registered[0], (std::pair<std::string, std::string>{"icon", "adIcon_img"}));
    EXPECT_EQ(registered[3], (std::pair<std::string, std::string>{"call_to_action", "ad_btn_text"}));
    ASSERT_TRUE(Until([&] { return impressions == 1; }));
    EXPECT_TRUE(native->IsReady);  // Register changes no flag
    EXPECT_FALSE(offMain);
}

TEST_F(AdUnits, EventsRaisedWhileTheMainThreadRunsFramesChangeStateOnlyThere) {
    // Many units load, show and close while frames run; the SDK thread raises everything.
    std::vector<std::shared_ptr<Interstitial>> units;
    for (int i = 0; i < 6; ++i) {
        units.push_back(std::make_shared<Interstitial>("u" + std::to_string(i), "id-" + std::to_string(i)));
        WatchThreads(*units.back());
        MobileAds::SetLoadSchedule("id-" + std::to_string(i), {LoadOutcome::Failed(1, "x"), LoadOutcome::Loaded()});
    }
    for (auto& u : units) u->requestAD();
    // One show at a time, as on a phone: play, wait for it to open, close it.
    std::shared_ptr<Interstitial> current;
    bool closing = false;
    int shown = 0;
    // Bounded by frames and by a generous wall-clock limit: a loaded machine may starve the SDK thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int f = 0; shown < 6 && (f < 2000 || std::chrono::steady_clock::now() < deadline); ++f) {
        eng.Frames(1);
        if (f >= 2000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (current) {
            if (current->IsShowing && !closing) {
                MobileAds::UserCloses();
                closing = true;
            } else if (closing && !current->IsShowing) {
                current.reset();
                closing = false;
                ++shown;
            }
            continue;
        }
        for (auto& u : units)
            if (u->IsReady && u->totalShowTimes == 0) {
                u->playAD();
                current = u;
                break;
            }
    }
    EXPECT_EQ(shown, 6);
    EXPECT_FALSE(offMain);
}

TEST_F(AdUnits, AUnitDroppedWithEventsInFlightIsLeftAlone) {
    auto unit = std::make_shared<Interstitial>("inter", "inter-1");
    int loaded = 0;
    unit->OnAdLoaded.Add([&] { ++loaded; });
    unit->requestAD();
    unit.reset();
    Settle();
    Settle();
    EXPECT_EQ(loaded, 0);
}

}  // namespace
