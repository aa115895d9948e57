#pragma once
// Stand-ins for the app store's in-app update and in-app review services. Their operations finish
// on a thread of the service; the caller polls IsDone (the host's routines do so once per frame).
// What the services answer is set by tests and tools; every call is recorded in "device.jsonl".
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// An operation that a service finishes on its own thread.
template <class T>
class StoreOperation {
public:
    bool IsDone() const { return done_.load(); }
    T GetResult() const {
        std::lock_guard<std::mutex> lock(mu_);
        return result_;
    }
    void Finish(T result) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            result_ = std::move(result);
        }
        done_.store(true);
    }

private:
    mutable std::mutex mu_;
    T result_{};
    std::atomic<bool> done_{false};
};

// ---- in-app update ----

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
const char* UpdateAvailabilityName(UpdateAvailability a);

struct AppUpdateInfo {
    UpdateAvailability updateAvailability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
};
struct AppUpdateInfoResult {
    bool IsSuccessful = false;
    AppUpdateInfo Result;
};
enum class AppUpdateType { Flexible, Immediate };
struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Flexible;
    bool allowAssetPackDeletion = false;
    static AppUpdateOptions FlexibleAppUpdateOptions(bool allowAssetPackDeletion = false) { return {AppUpdateType::Flexible, allowAssetPackDeletion}; }
    static AppUpdateOptions ImmediateAppUpdateOptions(bool allowAssetPackDeletion = false) { return {AppUpdateType::Immediate, allowAssetPackDeletion}; }
};
enum class AppUpdateStatus { Unknown, Pending, Downloading, Downloaded, Installing, Installed, Failed, Canceled };

class AppUpdateManager {
public:
    std::shared_ptr<StoreOperation<AppUpdateInfoResult>> GetAppUpdateInfo();
    // The request of an update; done once the store's dialog and download ended.
    std::shared_ptr<StoreOperation<AppUpdateStatus>> StartUpdate(const AppUpdateInfo& info, const AppUpdateOptions& options);
    // Installs a downloaded flexible update.
    std::shared_ptr<StoreOperation<bool>> CompleteUpdate();

    // What the next checks answer (tests, tools): unsuccessful, or the availability and version.
    static void SetCheckAnswer(bool successful, UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable,
                               int versionCode = 0);
    static void ResetForTests();
};

// ---- in-app review ----

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
const char* ReviewErrorCodeName(ReviewErrorCode e);

struct PlayReviewInfo {
    std::string token;  // empty when the request failed
};
struct ReviewFlowResult {
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    PlayReviewInfo Result;
};

class ReviewManager {
public:
    std::shared_ptr<StoreOperation<ReviewFlowResult>> RequestReviewFlow();
    std::shared_ptr<StoreOperation<ReviewErrorCode>> LaunchReviewFlow(const PlayReviewInfo& info);

    static void SetAnswers(ReviewErrorCode request, ReviewErrorCode launch);
    static void ResetForTests();
};

}  // namespace platform
