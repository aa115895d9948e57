// The ad units and the ads start-up from the scripts: names, callback lists, snapshot and live
// fields, and Lua functions called on the main thread only.
#include "ads/BaseAD.h"
#include "ads/GoogleMobileAdsMono.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using platform::ads::LoadOutcome;
using platform::ads::MobileAds;

// Runs Lua chunks against the bound ad units and the ads start-up component, then checks in C++
// what they left behind. Asserts inside a chunk cover what holds at once; an answer of the SDK
// arrives later, so the script's callbacks store it in Lua globals that the tests poll with Until
// and GetGlobal. The chunks of one test share one Lua state, so a unit kept in a global can be
// driven further by the next chunk.
class AdsScripts : public ads_test::AdsTest {
protected:
    int Global(const char* name) { return env->GetGlobal<int>(name); }
};

// A callback list keeps duplicates: the unit's own handler plus f twice gives a Count of 3, and
// one subtraction takes away a single f, leaving 2. Assigning a bare function replaces the whole
// list, own handler included, which is why IsReady stays false after the last Invoke although
// calls goes from 1 to 2. The enumerators of ADCallBack count from 0 and ipairs from 1, hence
// value - 1.
TEST_F(AdsScripts, CallbackListsAddRemoveAndReplace) {
    env->DoString(R"(
        calls = 0
        local unit = CS.Interstitial("inter", "inter-1")
        assert(unit.adName == "inter" and unit.adUnitId == "inter-1" and unit.maxAutoReloadCount == 5)
        assert(unit.autoReload == true and unit.showNotReadyMsg == false)
        assert(CS.Rewarded("rw", "rw-1").showNotReadyMsg == true)
        assert(CS.OpenApp("o", "o-1").canShowAppOpenAD == true)
        assert(unit.OnAdLoaded.Count == 1)            -- the unit's own handler
        local f = function() calls = calls + 1 end
        unit.OnAdLoaded = unit.OnAdLoaded + f
        unit.OnAdLoaded = unit.OnAdLoaded + f
        assert(unit.OnAdLoaded.Count == 3)
        unit.OnAdLoaded = unit.OnAdLoaded - f
        assert(unit.OnAdLoaded.Count == 2)
        unit.OnAdLoaded()                             -- own handler, then f
        assert(calls == 1 and unit.IsReady == true and unit.currentLoadCount == 0)
        unit.OnAdLoaded = f                           -- replaced: the unit's handler is gone
        unit.IsReady = false
        unit.OnAdLoaded:Invoke()
        assert(calls == 2 and unit.IsReady == false)
        unit.OnAdLoaded = nil
        assert(unit.OnAdLoaded.Count == 0)
        for value, name in ipairs({"Loaded", "FailToLoaded", "Open", "Closed", "Paid", "Earned", "UnReady"}) do
            assert(CS.ADCallBack[name] == value - 1, name)
        end
    )");
    // The right name is requestAD. A misspelt member must raise an error that names it instead of
    // being ignored.
    EXPECT_NE(Fails("CS.Interstitial('a', 'b'):requestAd()").find("requestAd"), std::string::npos);
}

TEST_F(AdsScripts, FullScreenLoadResultsCallTheLiveFieldBannersTheirSnapshot) {
    MobileAds::SetLoadSchedule("inter-1", {LoadOutcome::Failed(3, "No fill.")});
    MobileAds::SetLoadSchedule("banner-1", {LoadOutcome::Failed(3, "No fill.")});
    env->DoString(R"(
        seen = {}
        inter = CS.Interstitial("inter", "inter-1")
        banner = CS.Banner("banner", "banner-1")
        inter.autoReload = false
        banner.autoReload = false
        inter:requestAD()
        banner:requestAD()
        -- Changed after the request, before the SDK answers.
        local mark = function(tag) return function(err)
            seen[#seen + 1] = tag .. ":" .. err:GetCode() .. ":" .. err:GetMessage()
        end end
        inter.OnAdFailLoaded = inter.OnAdFailLoaded + mark("inter")
        banner.OnAdFailLoaded = banner.OnAdFailLoaded + mark("banner")
    )");
    // The comma operator runs the chunk first and then yields the global, so each poll sees the
    // fields as they are now. Both requests must have ended before seen is compared; otherwise a
    // banner answer still on its way would look like one that was not delivered.
    ASSERT_TRUE(Until([&] { return env->DoString("done = not inter.IsRequest and not banner.IsRequest"), env->GetGlobal<bool>("done"); }));
    auto seen = env->GetGlobal<std::vector<std::string>>("seen");
    EXPECT_EQ(seen, (std::vector<std::string>{"inter:3:No fill."}));
    // The banner's view was subscribed with the list of request time; the next request takes the new one.
    MobileAds::SetLoadSchedule("banner-1", {LoadOutcome::Failed(3, "No fill.")});
    env->DoString("banner:requestAD()");
    // The first entry came from the interstitial, so a size of 2 means that the banner's second
    // failure reached the handler added after its first request.
    ASSERT_TRUE(Until([&] { return env->GetGlobal<std::vector<std::string>>("seen").size() == 2; }));
    EXPECT_EQ(env->GetGlobal<std::vector<std::string>>("seen")[1], "banner:3:No fill.");
}

TEST_F(AdsScripts, EveryUnitMemberAndTheStartUpAreReachableFromLua) {
    // The gate has to be open before the script runs, because the ad_paid_base and
    // ad_fail_load_base events checked below are dropped while it is closed.
    OpenGate();
    env->DoString(R"(
        onMain = 0
        local u = CS.Rewarded("rw", "rw-1")
        u.OnUserEarnedReward = function(r) rewardAmount = r.Amount end
        u.OnAdPaid = u.OnAdPaid + function(v) paidMicros = v.Value; paidCurrency = v.CurrencyCode end
        u:requestAD()
        unit = u
        local n = CS.Native("native", "n-1")
        n:playAD()
        assert(n.totalShowTimes == 1)
        n:Register(CS.Engine.GameObject("empty"))     -- nothing loaded: nothing happens
        local b = CS.Banner("banner", "b-1")
        b:showBanner(); b:hideBanner()               -- no view yet: nothing happens
        assert(b.bannerView == nil)
        b:requestAdByType(CS.Ads.AdRequest())
        assert(b.bannerView ~= nil and b.totalLoadCount == 0)
        b:requestAdByType()
        local e = CS.BaseAD("base", "x")
        e:requestAdByType()
        assert(e:playAdByType() == true)
        e:ChangedUnitId("y")
        assert(e.adUnitId == "y")
        e.currentLoadCount = 7
        e:autoReLoad()                               -- over the limit: no wait started
        e:mOnAdImpressionRecorded(); e:mOnAdClicked(); e:mOnAdFullScreenContentOpened()
        assert(e.IsShowing == true)
        e:mOnAdFullScreenContentFailed(nil)
        assert(e.IsShowing == false and e.IsRequest == true and e.totalLoadCount == 1)
        e.IsRequest = false
        e:mOnAdFailLoaded(nil)
        e:mOnAdFullScreenContentClosed()
        local v = CS.Ads.AdValue(); v.Value = 1000000; v.CurrencyCode = "USD"
        e:mOnAdPaid(v)
        e:mOnAdLoaded()
        assert(e.IsReady == true)

        local ads = CS.GoogleMobileAdsMono.Instance
        assert(ads.isInited == false)
        assert(ads:IsGDPRCountry("FR") == true and ads:IsGDPRCountry("fr") == false)
        ads.OnGoogleMobileInited = function() inited = true end
    )");
    EXPECT_TRUE(log.contains("requestAdByType"));
    // The script's AdValue counts in millionths of the currency and the event in whole units:
    // 1000000 becomes 1.0.
    EXPECT_EQ(Events("ad_paid_base")[0]["parameters"][0]["value"], 1.0);
    // The script passed nil as the error, so there is no code to read and the constant is recorded
    // in its place.
    EXPECT_EQ(Events("ad_fail_load_base")[0]["parameters"][0]["value"], BaseAD::kNoResultCode);
    // Loading, showing and closing are waited for one after the other, since each step needs the
    // state that the one before it reached.
    ASSERT_TRUE(Until([&] { return env->DoString("ok = unit.IsReady"), env->GetGlobal<bool>("ok"); }));
    env->DoString("unit:playAD()");
    ASSERT_TRUE(Until([&] { return env->DoString("ok = unit.IsShowing"), env->GetGlobal<bool>("ok"); }));
    MobileAds::UserCloses();
    ASSERT_TRUE(Until([&] { return env->GetGlobal<int>("rewardAmount") == 10; }));
    // The script's handler gets the raw amount, 1500 millionths or 0.0015 USD, and not the
    // converted value that goes into the event.
    EXPECT_EQ(env->GetGlobal<int>("paidMicros"), 1500);
    EXPECT_EQ(env->GetGlobal<std::string>("paidCurrency"), "USD");
    // The start-up component started in the first frame after it was made; US: no consent step.
    ASSERT_TRUE(Until([&] { return env->GetGlobal<bool>("inited"); }));
    env->DoString("assert(CS.GoogleMobileAdsMono.Instance.isInited == true)");
    EXPECT_TRUE(log.contains("Current Region: United States (US) isGDPR = False"));
}

}  // namespace
