/*
 * Drives the store's in-app update and review dialogs as routines that wait on the store's
 * asynchronous requests. UpdateMono::Start begins the check, which on Android stores the manager
 * and the update info and sets UpdateEnable when an update can be started. The callback then tells
 * the script, which may call StartFlexibleUpdate or StartImmediateUpdate; both rely on the stored
 * state. AppReview shares nothing with this and runs its own request and launch.
 */
#include "sdk/StoreUpdate.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Serialization.h"
#include "platform/AndroidDevice.h"


void UpdateMono::Start() { StartCoroutine(CheckForUpdate()); }

// An unset callback is skipped, and a std::exception from it is logged so that it does not escape
// into the routine.
void UpdateMono::RunUpdateInfoCallback() {
    if (!OnGetUppdateInfo) return;
    // A copy: the callback may replace itself or destroy this service (the routine that runs it
    // ends at its next wait; nothing of the service is used after the call).
    const auto callback = OnGetUppdateInfo;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("UpdateMono.OnGetUppdateInfo failed: ") + e.what());
    }
}

engine::Routine UpdateMono::CheckForUpdate() {
    // Other platforms have no update to ask for, but the script still gets its callback and finds
    // UpdateEnable unchanged, false by default.
    if (platform::Device::platform() != platform::RuntimePlatform::Android) {
        RunUpdateInfoCallback();
        co_return;
    }
    appUpdateManager = std::make_shared<platform::AppUpdateManager>();
    auto op = appUpdateManager->GetAppUpdateInfo();
    engine::WaitUntil answered{[op] { return op->IsDone(); }};
    co_await std::move(answered);
    platform::AppUpdateInfoResult r = op->GetResult();
    if (r.IsSuccessful) {
        // Stored before UpdateEnable turns true, because the update routines dereference this
        // optional with no check of their own.
        appUpdateInfoResult = r.Result;
        auto a = r.Result.updateAvailability;
        // An update that was started earlier and is still in progress counts as available, so that
        // it can be resumed.
        if (a == platform::UpdateAvailability::UpdateAvailable || a == platform::UpdateAvailability::DeveloperTriggeredUpdateInProgress) {
            UpdateEnable = true;
            engine::Debug::Log(FormatText("Update Enable, Verisoncode = {0}", {r.Result.availableVersionCode}));
        } else {
            engine::Debug::Log(FormatText("Update Unavailable, UpdateAvailability= {0}", {platform::UpdateAvailabilityName(a)}));
        }
    } else {
        engine::Debug::Log("Get UpdateInfo Error");
    }
    // Runs after a failed query as well, so a script waiting for the answer is not left hanging.
    // It is the last step because the callback may destroy this object.
    RunUpdateInfoCallback();
}

// Without a positive check this does nothing. The test also guarantees that appUpdateManager and
// appUpdateInfoResult are filled before the routine uses them.
void UpdateMono::StartFlexibleUpdate() {
    if (UpdateEnable) StartCoroutine(FlexibleUpdate());
}

void UpdateMono::StartImmediateUpdate() {
    if (UpdateEnable) StartCoroutine(ImmediateUpdate());
}

// Two stages: the download goes on while the app stays usable, and only when that request is done
// does CompleteUpdate ask for the installation.
engine::Routine UpdateMono::FlexibleUpdate() {
    auto request = appUpdateManager->StartUpdate(*appUpdateInfoResult, platform::AppUpdateOptions::FlexibleAppUpdateOptions(false));
    co_await engine::NextFrame{};
    engine::WaitUntil downloaded{[request] { return request->IsDone(); }};
    co_await std::move(downloaded);
    auto complete = appUpdateManager->CompleteUpdate();
    engine::WaitUntil installed{[complete] { return complete->IsDone(); }};
    co_await std::move(installed);
}

// One request covers download and installation, so there is no CompleteUpdate step here.
engine::Routine UpdateMono::ImmediateUpdate() {
    auto request = appUpdateManager->StartUpdate(*appUpdateInfoResult, platform::AppUpdateOptions::ImmediateAppUpdateOptions(false));
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await std::move(done);
}

void AppReview::OpenReview() { StartCoroutine(Review()); }

// The launch needs the info object that the first request returns, so the two run in sequence and
// an error in the first ends the routine. manager lives in the routine's frame through both waits.
engine::Routine AppReview::Review() {
    auto manager = std::make_shared<platform::ReviewManager>();
    auto request = manager->RequestReviewFlow();
    engine::WaitUntil requested{[request] { return request->IsDone(); }};
    co_await std::move(requested);
    platform::ReviewFlowResult r = request->GetResult();
    if (r.Error != platform::ReviewErrorCode::NoError) {
        engine::Debug::Log(FormatText("requestFlowOperation:{0}", {platform::ReviewErrorCodeName(r.Error)}));
        co_return;
    }
    auto launch = manager->LaunchReviewFlow(r.Result);
    engine::WaitUntil launched{[launch] { return launch->IsDone(); }};
    co_await std::move(launched);
    platform::ReviewErrorCode e = launch->GetResult();
    if (e != platform::ReviewErrorCode::NoError) engine::Debug::LogError(platform::ReviewErrorCodeName(e));
}
