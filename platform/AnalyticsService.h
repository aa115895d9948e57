#pragma once
// Stand-in for the mobile analytics service (dependency check, crash reports, events).
// Everything it is asked to send is appended as one JSON line to "analytics.jsonl" in the
// writable folder, so a person can read what the game would have sent.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus s);

class AnalyticsService {
public:
    // Answer of the next dependency checks ("available" unless set; GLYPH_ANALYTICS_STATUS may name one).
    static void SetDependencyStatus(DependencyStatus s);
    // Checks on a worker thread; the continuation runs on the main thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Files a non-fatal report; any thread.
    static void RecordException(const std::string& type, const std::string& message);
    // Appends one record (events, user properties, ...); any thread.
    static void Record(const std::string& kind, nlohmann::json fields);
    // Path of the record file; empty when the engine has no writable folder.
    static std::string RecordPath();
    // Drops the status override (tests).
    static void ResetForTests();
};

}  // namespace platform
