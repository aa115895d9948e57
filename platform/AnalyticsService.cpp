#include "platform/AnalyticsService.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "platform/DeviceRecord.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
std::mutex g_mutex;
std::optional<DependencyStatus> g_status;

DependencyStatus ConfiguredStatus() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_status) return *g_status;
    if (const char* env = std::getenv("GLYPH_ANALYTICS_STATUS")) {
        for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
            auto s = static_cast<DependencyStatus>(i);
            if (std::strcmp(env, DependencyStatusName(s)) == 0) return s;
        }
    }
    return DependencyStatus::Available;
}

// The service's own thread; joined at exit, so nothing is posted while the process winds down.
struct NoState {};
SdkThread& Thread() { return SdkService<NoState>::Get().thread; }
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsService::SetDependencyStatus(DependencyStatus s) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_status = s;
}

void AnalyticsService::ResetForTests() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_status.reset();
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    DependencyStatus status = ConfiguredStatus();
    Thread().Post([status, continuation = std::move(continuation)]() mutable {
        engine::Engine::PostToMainThread([status, continuation = std::move(continuation)] { continuation(status); });
    });
}

std::string AnalyticsService::RecordPath() { return RecordFilePath("analytics.jsonl"); }

void AnalyticsService::Record(const std::string& kind, nlohmann::json fields) {
    // Said once per folder, outside the record lock: a warning does not come back here as a crash report.
    static std::mutex reportedMutex;
    static std::string reportedPath;
    if (AppendRecord("analytics.jsonl", kind, fields)) return;
    std::string path = RecordPath();
    if (path.empty()) return;
    {
        std::lock_guard<std::mutex> lock(reportedMutex);
        if (reportedPath == path) return;
        reportedPath = path;
    }
    engine::Debug::LogWarning("Analytics: cannot append to " + path + "; records and crash reports are not kept");
}

void AnalyticsService::RecordException(const std::string& type, const std::string& message) {
    Record("crash_report", {{"fatal", false}, {"type", type}, {"message", message}});
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : parameters) {
        nlohmann::json one = {{"name", p.name}};
        if (auto* t = std::get_if<std::string>(&p.value)) { one["type"] = "text"; one["value"] = *t; }
        else if (auto* i = std::get_if<int64_t>(&p.value)) { one["type"] = "integer"; one["value"] = *i; }
        else { one["type"] = "floating"; one["value"] = std::get<double>(p.value); }
        list.push_back(std::move(one));
    }
    Record("event", {{"name", name}, {"parameters", std::move(list)}});
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    Record("user_property", {{"name", name}, {"value", value}});
}

}  // namespace platform
