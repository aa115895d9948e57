// Ads start-up: the region decision, the consent step and what the two mediation adapters get.
#include "ads/GoogleMobileAdsMono.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using engine::LogType;

using platform::ads::AdError;
using platform::ads::ConsentInformation;
using platform::ads::ConsentStatus;
using platform::ads::ExtrasConsentAdapter;
using platform::ads::FlagConsentAdapter;
using platform::ads::MobileAds;

// Starts the ads component under different regions and consent outcomes and reads the order of the
// SDK calls from the record file. The region decides whether the consent step comes first; its
// outcome decides what the two mediation adapters are handed and whether the SDK is started at
// all. Region and outcome must be set before StartUp, because the component reads them while its
// frames run. Cases that need a new component make a fresh engine and reset the SDK first.
class AdsStartUp : public ads_test::AdsTest {
protected:
    // Starts the component (its Start runs in the next frame) and waits until the SDK thread is done.
    GoogleMobileAdsMono* StartUp() {
        GoogleMobileAdsMono* m = GoogleMobileAdsMono::Instance();
        // Assigned before any frame runs, so the callback is in place when the component's Start
        // begins.
        m->OnGoogleMobileInited = [this] {
            ++initedCalls;
            if (!engine::Engine::IsMainThread()) offMain = true;
        };
        // A fixed number of rounds instead of a wait for isInited, because in some cases the SDK
        // must stay unstarted and such a wait would never be met.
        for (int i = 0; i < 20; ++i) Settle();
        return m;
    }
    // Adds up over all starts of one test, so the loops set it back to 0 between cases.
    int initedCalls = 0;
    bool offMain = false;
};

TEST_F(AdsStartUp, RegionDecidesWhetherTheConsentStepRuns) {
    struct Case {
        const char* code;
        const char* line;
        bool consent;
    };
    // Codes are compared by case: "fr" is no known region, so it counts as outside the GDPR and is
    // printed as its own name. An empty code prints an empty name, which leaves two blanks before
    // the brackets.
    for (const Case& c : {Case{"FR", "Current Region: France (FR) isGDPR = True", true},
                          Case{"US", "Current Region: United States (US) isGDPR = False", false},
                          Case{"fr", "Current Region: fr (fr) isGDPR = False", false},
                          Case{"", "Current Region:  () isGDPR = False", false},
                          Case{"CH", "Current Region: Switzerland (CH) isGDPR = True", true}}) {
        SCOPED_TRACE(c.code);
        engine::testing::ScopedEngine fresh;
        engine::testing::LogCapture lines;
        MobileAds::Reset();
        SetRegion(c.code);
        GoogleMobileAdsMono* m = StartUp();
        EXPECT_EQ(lines.count(LogType::Log, c.line), 1);
        // The first recorded call shows the path taken: a consent update for GDPR regions, the
        // SDK's start for the others.
        EXPECT_EQ(Records("ads_sdk").front()["call"], c.consent ? "consent_update" : "initialize");
        EXPECT_TRUE(m->isInited);
        EXPECT_EQ(initedCalls, 1);
        initedCalls = 0;
    }
    EXPECT_FALSE(offMain);
}

TEST_F(AdsStartUp, ConsentOutcomesAreHandedToBothAdaptersBeforeTheSdkStarts) {
    using Extras = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        ConsentStatus status;
        std::optional<Extras> extras;
        bool flag;
    };
    // Required turns gdpr_consent_available to false, NotRequired turns gdpr to 0, and Unknown
    // hands nothing to either adapter. The flag for the second adapter equals
    // gdpr_consent_available in each case.
    for (const Case& c : {Case{ConsentStatus::Obtained, Extras{{"gdpr_consent_available", "true"}, {"gdpr", "1"}}, true},
                          Case{ConsentStatus::Required, Extras{{"gdpr_consent_available", "false"}, {"gdpr", "1"}}, false},
                          Case{ConsentStatus::NotRequired, Extras{{"gdpr_consent_available", "true"}, {"gdpr", "0"}}, true},
                          Case{ConsentStatus::Unknown, std::nullopt, false}}) {
        SCOPED_TRACE(platform::ads::ConsentStatusName(c.status));
        engine::testing::ScopedEngine fresh;
        MobileAds::Reset();
        SetRegion("DE");
        ConsentInformation::SetOutcome(c.status, true);
        GoogleMobileAdsMono* m = StartUp();
        EXPECT_TRUE(m->isInited);
        auto extras = ExtrasConsentAdapter::Handed();
        auto flags = FlagConsentAdapter::Handed();
        if (c.extras) {
            ASSERT_EQ(extras.size(), 1u);
            EXPECT_EQ(extras[0], *c.extras);
            ASSERT_EQ(flags.size(), 1u);
            EXPECT_EQ(flags[0], (std::pair<bool, std::string>{c.flag, "v1.0.0"}));
        } else {
            EXPECT_TRUE(extras.empty());
            EXPECT_TRUE(flags.empty());
        }
        // The hand-over happens before the SDK is asked to start.
        std::vector<std::string> calls;
        for (auto& r : Records("ads_sdk")) calls.push_back(r["call"]);
        EXPECT_EQ(calls.back(), "initialize");
        if (c.extras) {
            // The flag must be the call directly before the start; mediation adapters need the
            // consent before the SDK initialises them.
            EXPECT_EQ(calls[calls.size() - 2], "mediation_consent_flag");
        }
    }
}

TEST_F(AdsStartUp, AdsThatMayNotBeRequestedLeaveTheSdkUnstartedErrorsDoNot) {
    SetRegion("IT");
    // The second argument says whether ads may be requested. With false and no error, start-up
    // stops after the consent step.
    ConsentInformation::SetOutcome(ConsentStatus::Required, false);
    GoogleMobileAdsMono* m = StartUp();
    EXPECT_FALSE(m->isInited);
    EXPECT_EQ(initedCalls, 0);
    EXPECT_TRUE(ExtrasConsentAdapter::Handed().empty());

    for (bool updateFails : {true, false}) {
        SCOPED_TRACE(updateFails);
        engine::testing::ScopedEngine fresh;
        engine::testing::LogCapture lines;
        MobileAds::Reset();
        SetRegion("IT");
        AdError err{7, "consent", updateFails ? "update failed" : "form failed", ""};
        // The third argument is an error of the update and the fourth one of the form, and each
        // round sets one of them. Ads still may not be requested, yet the error is logged and the
        // SDK starts all the same, with nothing handed to the adapters.
        ConsentInformation::SetOutcome(ConsentStatus::Obtained, false, updateFails ? std::optional<AdError>(err) : std::nullopt,
                                       updateFails ? std::nullopt : std::optional<AdError>(err));
        initedCalls = 0;
        GoogleMobileAdsMono* again = StartUp();
        EXPECT_EQ(lines.count(LogType::Error, err.message), 1);
        EXPECT_TRUE(again->isInited);
        EXPECT_EQ(initedCalls, 1);
        EXPECT_TRUE(ExtrasConsentAdapter::Handed().empty());
    }
}

TEST_F(AdsStartUp, AdapterStatesAreLoggedInTheSdksOrder) {
    MobileAds::SetAdapterStates({{"Zeta", 0}, {"Alpha", 1}});
    StartUp();
    auto lines = log.messages(LogType::Log);
    auto zeta = std::find(lines.begin(), lines.end(), "Adapter: Zeta not ready.");
    auto alpha = std::find(lines.begin(), lines.end(), "Adapter: Alpha is initialized.");
    ASSERT_NE(zeta, lines.end());
    ASSERT_NE(alpha, lines.end());
    // Zeta stands first in the list given to the SDK, so sorting the names before logging would
    // fail here.
    EXPECT_LT(zeta, alpha);
    // A second start by a script asks the SDK again and runs the completion again.
    GoogleMobileAdsMono::Instance()->InitializeAdmob();
    for (int i = 0; i < 3; ++i) Settle();
    // One completion from the component's own start and one from the script's call; being
    // initialised already does not suppress the second.
    EXPECT_EQ(initedCalls, 2);
    GoogleMobileAdsMono::Instance()->showAdInspector();
    for (int i = 0; i < 3; ++i) Settle();
    EXPECT_TRUE(log.contains("null"));
}

}  // namespace
