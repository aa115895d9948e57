/*
 * Answers app-update and in-app-review calls from preset results. Each request settles its result
 * first, appends it or the call's arguments to the device record, then returns an operation that a
 * short-lived thread finishes. The presets sit in one mutex-guarded object, changed through
 * SetCheckAnswer and SetAnswers. A review takes two steps, since launching needs the token that a
 * successful request hands out.
 */
#include "platform/StoreServices.h"

#include <thread>

#include "platform/DeviceRecord.h"

namespace platform {
namespace {
// Without any setup, the check succeeds with no update available and both review steps succeed.
struct ServiceAnswers {
    std::mutex mu;
    AppUpdateInfoResult check{true, {UpdateAvailability::UpdateNotAvailable, 0}};
    ReviewErrorCode request = ReviewErrorCode::NoError;
    ReviewErrorCode launch = ReviewErrorCode::NoError;
    int reviews = 0;
};
ServiceAnswers& A() {
    static ServiceAnswers a;
    return a;
}
}  // namespace

template <class T>
void FinishOnServiceThread(std::shared_ptr<StoreOperation<T>> op, T result) {
    // The thread is detached, so it holds its own shared reference: the operation outlives a
    // caller that drops it. It may already be finished when the caller receives it.
    std::thread([op = std::move(op), result = std::move(result)]() mutable { op->Finish(std::move(result)); }).detach();
}

const char* UpdateAvailabilityName(UpdateAvailability a) {
    switch (a) {
        case UpdateAvailability::Unknown: return "Unknown";
        case UpdateAvailability::UpdateNotAvailable: return "UpdateNotAvailable";
        case UpdateAvailability::UpdateAvailable: return "UpdateAvailable";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress: return "DeveloperTriggeredUpdateInProgress";
    }
    return "Unknown";
}

const char* ReviewErrorCodeName(ReviewErrorCode e) {
    switch (e) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "NoError";
}

std::shared_ptr<StoreOperation<AppUpdateInfoResult>> AppUpdateManager::GetAppUpdateInfo() {
    AppUpdateInfoResult r;
    {
        std::lock_guard<std::mutex> lock(A().mu);
        // Copied under the lock, so the recording and the thread below use one consistent answer
        // even if the preset changes meanwhile.
        r = A().check;
    }
    AppendRecord(kDeviceRecordFile, "app_update", {{"call", "GetAppUpdateInfo"}, {"successful", r.IsSuccessful},
                                                  {"availability", UpdateAvailabilityName(r.Result.updateAvailability)},
                                                  {"versionCode", r.Result.availableVersionCode}});
    auto op = std::make_shared<StoreOperation<AppUpdateInfoResult>>();
    FinishOnServiceThread(op, r);
    return op;
}

std::shared_ptr<StoreOperation<AppUpdateStatus>> AppUpdateManager::StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options) {
    AppendRecord(kDeviceRecordFile, "app_update", {{"call", "StartUpdate"},
                                                  {"type", options.type == AppUpdateType::Flexible ? "flexible" : "immediate"},
                                                  {"allowAssetPackDeletion", options.allowAssetPackDeletion},
                                                  {"versionCode", info.availableVersionCode}});
    auto op = std::make_shared<StoreOperation<AppUpdateStatus>>();
    // The outcome follows from the requested type alone: flexible ends as Downloaded, otherwise
    // Installed. The preset check answer is not consulted.
    FinishOnServiceThread(op, options.type == AppUpdateType::Flexible ? AppUpdateStatus::Downloaded : AppUpdateStatus::Installed);
    return op;
}

std::shared_ptr<StoreOperation<bool>> AppUpdateManager::CompleteUpdate() {
    AppendRecord(kDeviceRecordFile, "app_update", {{"call", "CompleteUpdate"}});
    auto op = std::make_shared<StoreOperation<bool>>();
    FinishOnServiceThread(op, true);
    return op;
}

void AppUpdateManager::SetCheckAnswer(bool successful, UpdateAvailability availability, int versionCode) {
    std::lock_guard<std::mutex> lock(A().mu);
    // A failed check carries no update details: (false, UpdateAvailable, 7) is stored as false,
    // Unknown, 0.
    A().check = {successful, {successful ? availability : UpdateAvailability::Unknown, successful ? versionCode : 0}};
}

void AppUpdateManager::ResetForTests() {
    std::lock_guard<std::mutex> lock(A().mu);
    A().check = {true, {UpdateAvailability::UpdateNotAvailable, 0}};
    // The review answers are shared state, so this reset clears them as well, while
    // ReviewManager's own reset leaves the update check as it is.
    A().request = A().launch = ReviewErrorCode::NoError;
}

std::shared_ptr<StoreOperation<ReviewFlowResult>> ReviewManager::RequestReviewFlow() {
    ReviewFlowResult r;
    {
        std::lock_guard<std::mutex> lock(A().mu);
        r.Error = A().request;
        // Numbered under the lock, so concurrent requests get different tokens: "review-1", then
        // "review-2". A failed request uses up no number, and neither reset restarts the count.
        if (r.Error == ReviewErrorCode::NoError) r.Result.token = "review-" + std::to_string(++A().reviews);
    }
    AppendRecord(kDeviceRecordFile, "app_review", {{"call", "RequestReviewFlow"}, {"error", ReviewErrorCodeName(r.Error)}});
    auto op = std::make_shared<StoreOperation<ReviewFlowResult>>();
    FinishOnServiceThread(op, r);
    return op;
}

std::shared_ptr<StoreOperation<ReviewErrorCode>> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
    ReviewErrorCode e;
    {
        std::lock_guard<std::mutex> lock(A().mu);
        // An empty token fails the launch whatever the preset says; otherwise the preset launch
        // answer applies. The token is not compared with those handed out.
        e = info.token.empty() ? ReviewErrorCode::ErrorLaunchingFlow : A().launch;
    }
    AppendRecord(kDeviceRecordFile, "app_review", {{"call", "LaunchReviewFlow"}, {"token", info.token}, {"error", ReviewErrorCodeName(e)}});
    auto op = std::make_shared<StoreOperation<ReviewErrorCode>>();
    FinishOnServiceThread(op, e);
    return op;
}

void ReviewManager::SetAnswers(ReviewErrorCode request, ReviewErrorCode launch) {
    std::lock_guard<std::mutex> lock(A().mu);
    // Takes effect for later calls; operations already returned keep the result they were started
    // with.
    A().request = request;
    A().launch = launch;
}

void ReviewManager::ResetForTests() {
    std::lock_guard<std::mutex> lock(A().mu);
    A().request = A().launch = ReviewErrorCode::NoError;
}

}  // namespace platform
