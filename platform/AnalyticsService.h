#pragma once
// Stand-in for the mobile analytics service (dependency check, crash reports, events).
// Everything it is asked to send is appended as one JSON line to "analytics.jsonl" in the
// writable folder, so a person can read what the game would have sent.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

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

// One event parameter: a text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class AnalyticsService {
public:
    // Answer of the next dependency checks ("available" unless set; GLYPH_ANALYTICS_STATUS may name one).
    static void SetDependencyStatus(DependencyStatus s);
    // Checks on a worker thread; the continuation runs on the main thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // Files a non-fatal report; any thread.
    static void RecordException(const std::string& type, const std::string& message);
    // Sends an event with its parameters in order (recorded as "event"); any thread.
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
    // Sets a user property (recorded as "user_property"); any thread.
    static void SetUserProperty(const std::string& name, const std::string& value);
    // Appends one record (events, user properties, ...); any thread.
    static void Record(const std::string& kind, nlohmann::json fields);
    // Path of the record file; empty when the engine has no writable folder.
    static std::string RecordPath();
    // Drops the status override (tests).
    static void ResetForTests();
};

}  // namespace platform
