#include "platform/Permission.h"

#include <map>
#include <mutex>

#include "engine/Engine.h"
#include "platform/DeviceRecord.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {
struct PermState {
    std::mutex mu;
    std::map<std::string, PermissionAnswer> userAnswers;  // what the user taps
    std::map<std::string, PermissionAnswer> last;         // what the system answered
    std::map<std::string, int> requests;
};
PermState& S() { return SdkService<PermState>::Get().state; }
SdkThread& Thread() { return SdkService<PermState>::Get().thread; }
}  // namespace

const char* PermissionAnswerName(PermissionAnswer a) {
    switch (a) {
        case PermissionAnswer::Granted: return "PermissionGranted";
        case PermissionAnswer::Denied: return "PermissionDenied";
        case PermissionAnswer::DeniedAndDontAskAgain: return "PermissionDeniedAndDontAskAgain";
    }
    return "PermissionDenied";
}

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    std::lock_guard<std::mutex> lock(S().mu);
    auto it = S().last.find(permission);
    return it != S().last.end() && it->second == PermissionAnswer::Granted;
}

std::optional<PermissionAnswer> Permission::LastAnswer(const std::string& permission) {
    std::lock_guard<std::mutex> lock(S().mu);
    auto it = S().last.find(permission);
    if (it == S().last.end()) return std::nullopt;
    return it->second;
}

void Permission::RequestUserPermission(const std::string& permission) { RequestUserPermission(permission, {}); }

void Permission::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
    PermissionAnswer answer;
    bool prompt;
    {
        std::lock_guard<std::mutex> lock(S().mu);
        ++S().requests[permission];
        auto last = S().last.find(permission);
        prompt = last == S().last.end() || last->second == PermissionAnswer::Denied;
        if (prompt) {
            auto ua = S().userAnswers.find(permission);
            answer = ua == S().userAnswers.end() ? PermissionAnswer::Denied : ua->second;
            S().last[permission] = answer;
        } else {
            answer = last->second;
        }
    }
    AppendRecord(kDeviceRecordFile, "permission_request",
                 {{"permission", permission}, {"prompt", prompt}, {"answer", PermissionAnswerName(answer)}});
    // The system answers from a thread of its own (joined at exit, before what it posts to goes).
    Thread().Post([permission, answer, callbacks = std::move(callbacks)]() mutable {
        engine::Engine::PostToMainThread([permission, answer, callbacks = std::move(callbacks)] {
            const auto& cb = answer == PermissionAnswer::Granted ? callbacks.PermissionGranted
                             : answer == PermissionAnswer::Denied ? callbacks.PermissionDenied
                                                                  : callbacks.PermissionDeniedAndDontAskAgain;
            if (cb) cb(permission);
        });
    });
}

void Permission::SetUserAnswer(const std::string& permission, PermissionAnswer answer) {
    std::lock_guard<std::mutex> lock(S().mu);
    S().userAnswers[permission] = answer;
}

int Permission::RequestCount(const std::string& permission) {
    std::lock_guard<std::mutex> lock(S().mu);
    auto it = S().requests.find(permission);
    return it == S().requests.end() ? 0 : it->second;
}

void Permission::ResetForTests() {
    std::lock_guard<std::mutex> lock(S().mu);
    S().userAnswers.clear();
    S().last.clear();
    S().requests.clear();
}

}  // namespace platform
