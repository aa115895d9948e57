// Store update and review dialogs and the permission prompts, driven from the scripts' side with
// the store's answers set on the stand-ins.
#include <gtest/gtest.h>

#include "sdk/PermissionPrompts.h"
#include "sdk/StoreUpdate.h"
#include "tests/sdk/SdkTest.h"

using engine::LogType;
using platform::UpdateAvailability;
using sdktest::SdkTest;

namespace {

class StoreUpdateTest : public SdkTest {
protected:
    // Makes the update service (it checks once, when it starts) with a script callback counting runs.
    void StartUpdateService() {
        // Getting the instance and setting its callback happen in one chunk, with no frame in
        // between. Split over frames, the check could finish first, and a callback set after that
        // is not run.
        Run("up = CS.UpdateMono.Instance checks = 0 up.OnGetUppdateInfo = function() checks = checks + 1 end");
    }
    std::vector<std::string> UpdateCalls() {
        std::vector<std::string> calls;
        for (auto& r : Records("app_update")) calls.push_back(r.value("call", ""));
        return calls;
    }
};

TEST_F(StoreUpdateTest, OtherPlatformsRunTheCallbackOnceAndNeverUpdate) {
    platform::Device::SetPlatform(platform::RuntimePlatform::IPhonePlayer);
    StartUpdateService();
    Settle();
    EXPECT_EQ(Get<int>("checks"), 1);
    // Both start calls are made while UpdateEnable is false, so they must return without a store
    // call.
    Run("up:StartFlexibleUpdate() up:StartImmediateUpdate()");
    Settle();
    EXPECT_FALSE(Get<bool>("up.UpdateEnable"));
    EXPECT_TRUE(UpdateCalls().empty()) << "the store is never asked";

    // A callback set only after the start is never run.
    Run("late = 0 up.OnGetUppdateInfo = function() late = late + 1 end");
    Settle();
    EXPECT_EQ(Get<int>("late"), 0);
}

TEST_F(StoreUpdateTest, CheckOutcomes) {
    // One row per outcome. The last row pairs a failed request with UpdateAvailable, which shows
    // that the availability counts only when the request succeeded. The 42 in the enabled lines is
    // the version code passed to SetCheckAnswer.
    struct Case {
        bool successful;
        UpdateAvailability availability;
        bool enabled;
        const char* line;
    } cases[] = {
        {true, UpdateAvailability::UpdateAvailable, true, "Update Enable, Verisoncode = 42"},
        {true, UpdateAvailability::DeveloperTriggeredUpdateInProgress, true, "Update Enable, Verisoncode = 42"},
        {true, UpdateAvailability::UpdateNotAvailable, false, "Update Unavailable, UpdateAvailability= UpdateNotAvailable"},
        {true, UpdateAvailability::Unknown, false, "Update Unavailable, UpdateAvailability= Unknown"},
        {false, UpdateAvailability::UpdateAvailable, false, "Get UpdateInfo Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine::testing::ScopedEngine world;  // a fresh world: a new service that checks again
        // Each line must appear exactly once per case, and two rows share the same text, so
        // messages of the previous case have to go.
        log.clear();
        platform::AppUpdateManager::SetCheckAnswer(c.successful, c.availability, 42);
        StartUpdateService();
        ASSERT_TRUE(FramesUntil([&] { return Get<int>("checks") == 1; }));
        EXPECT_EQ(Get<bool>("up.UpdateEnable"), c.enabled);
        EXPECT_EQ(log.count(c.line), 1);
        Settle(3);
        EXPECT_EQ(Get<int>("checks"), 1) << "one check per start";
    }
}

// The update-check callback may destroy the service whose routine runs it (its component or its
// object), on both roads: at once (other platforms) and after the store's answer (Android).
TEST_F(StoreUpdateTest, TheCallbackMayDestroyTheServiceThatRunsIt) {
    for (auto os : {platform::RuntimePlatform::IPhonePlayer, platform::RuntimePlatform::Android}) {
        for (const char* destroy : {"CS.UpdateMono.Instance", "CS.UpdateMono.Instance.gameObject"}) {
            SCOPED_TRACE(destroy);
            engine::testing::ScopedEngine world;
            platform::Device::SetPlatform(os);
            platform::AppUpdateManager::SetCheckAnswer(true, UpdateAvailability::UpdateAvailable, 42);
            // The count goes up before the destroy call, so it proves that the callback ran even
            // though the service is gone afterwards. The script global up keeps its reference.
            Run(std::string("up = CS.UpdateMono.Instance checks = 0 up.OnGetUppdateInfo = function() checks = checks + 1 "
                            "CS.Engine.Object.DestroyImmediate(") + destroy + ") end");
            ASSERT_TRUE(FramesUntil([&] { return Get<int>("checks") == 1; }));
            Settle(3);
            EXPECT_EQ(Get<int>("checks"), 1);
            // The script's reference outlives the native object and must still answer IsNull
            // instead of failing.
            EXPECT_TRUE(Get<bool>("up:IsNull()"));
        }
    }
}

TEST_F(StoreUpdateTest, UpdatesStartOnlyWhenEnabled) {
    platform::AppUpdateManager::SetCheckAnswer(true, UpdateAvailability::UpdateNotAvailable);
    StartUpdateService();
    ASSERT_TRUE(FramesUntil([&] { return Get<int>("checks") == 1; }));
    Run("up:StartFlexibleUpdate() up:StartImmediateUpdate()");
    Settle();
    // The single record is the service's own check; neither start call added one.
    EXPECT_EQ(UpdateCalls(), std::vector<std::string>{"GetAppUpdateInfo"});
}

TEST_F(StoreUpdateTest, FlexibleUpdateCompletesImmediateOnlyStarts) {
    platform::AppUpdateManager::SetCheckAnswer(true, UpdateAvailability::DeveloperTriggeredUpdateInProgress, 7);
    StartUpdateService();
    // Start calls are ignored until the check has enabled updates, so the test has to wait for the
    // flag before making one.
    ASSERT_TRUE(FramesUntil([&] { return Get<bool>("up.UpdateEnable"); }));
    Run("up:StartFlexibleUpdate()");
    // The three calls are GetAppUpdateInfo from the check, then StartUpdate and CompleteUpdate.
    // The immediate update below adds only a fourth, its StartUpdate.
    ASSERT_TRUE(FramesUntil([&] { return UpdateCalls().size() == 3; }));
    auto records = Records("app_update");
    EXPECT_EQ(records[1].value("call", ""), "StartUpdate");
    EXPECT_EQ(records[1].value("type", ""), "flexible");
    EXPECT_EQ(records[2].value("call", ""), "CompleteUpdate");

    Run("up:StartImmediateUpdate()");
    ASSERT_TRUE(FramesUntil([&] { return UpdateCalls().size() == 4; }));
    Settle();
    records = Records("app_update");
    ASSERT_EQ(records.size(), 4u) << "nothing follows an immediate update";
    EXPECT_EQ(records[3].value("type", ""), "immediate");
    // The default is true, so a record without this key fails as well.
    EXPECT_EQ(records[3].value("allowAssetPackDeletion", true), false);
}

TEST_F(StoreUpdateTest, ReviewRequestAndLaunch) {
    using E = platform::ReviewErrorCode;
    // calls counts store records: 2 when the request succeeds and the launch follows, 1 when the
    // request fails and nothing is launched. A failed request is logged as Log but a failed launch
    // as Error. A null line means that no message is expected, only that no error appears.
    struct Case {
        E request, launch;
        size_t calls;
        const char* line;
        LogType type;
    } cases[] = {
        {E::NoError, E::NoError, 2, nullptr, LogType::Log},
        {E::PlayStoreNotFound, E::NoError, 1, "requestFlowOperation:PlayStoreNotFound", LogType::Log},
        {E::NoError, E::ErrorLaunchingFlow, 2, "ErrorLaunchingFlow", LogType::Error},
    };
    for (const auto& c : cases) {
        engine::testing::ScopedEngine world;
        // Record counts are per case: the second row expects 1 after the first has left 2, so each
        // case has to begin without earlier review records. The answers are set after the reset so
        // that it can't undo them.
        platform::ReviewManager::ResetForTests();
        log.clear();
        platform::ReviewManager::SetAnswers(c.request, c.launch);
        Run("go = CS.Engine.GameObject('Review') review = go:AddComponent(typeof(CS.AppReview)) review:OpenReview()");
        ASSERT_TRUE(FramesUntil([&] { return Records("app_review").size() == c.calls; }));
        // The store answers on its own thread: its line comes when the answer has arrived, however
        // many frames that takes on a loaded machine.
        if (c.line) { EXPECT_TRUE(FramesUntil([&] { return log.count(c.type, c.line) > 0; })) << c.line; }
        Settle(3);
        // The wait above stops as soon as the count matches, so it is checked again after some
        // frames to catch an extra call.
        EXPECT_EQ(Records("app_review").size(), c.calls);
        if (c.line) { EXPECT_EQ(log.count(c.type, c.line), 1) << c.line; }
        if (!c.line) { EXPECT_TRUE(log.messages(LogType::Error).empty()); }
    }
}

TEST_F(SdkTest, PermissionPrompts) {
    // Every start of the component asks again; the platform decides whether a prompt is shown.
    eng.Frames(1);
    engine::GameObject::Create("Perm1")->AddComponent<AndroidPermission>();
    engine::GameObject::Create("Perm2")->AddComponent<AndroidPermission>();
    Settle(2);
    // Two components, each started once, give two requests; the second is not dropped because the
    // first has already asked.
    EXPECT_EQ(platform::Permission::RequestCount(AndroidPermission::kPostNotifications), 2);

    log.clear();
    Run("CS.ATTSettingJumper.JumpToIOSAttSetting()");
    // With the log cleared first, one message in total means that the refusal below is the only
    // thing the call logged.
    EXPECT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.count("Not IOS, ASK ATT Error"), 1);
}

}  // namespace
