#pragma once
// Stand-in for the runtime permission requests of Android. What the user answers to a prompt is
// set per permission (tests, tools; "denied" unless set); the answer is given on a thread of the
// system and reaches the callbacks on the main thread. A granted permission stays granted; one
// denied with "don't ask again" is answered so at once. Every request is recorded in "device.jsonl".
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };
const char* PermissionAnswerName(PermissionAnswer a);  // "PermissionGranted", "PermissionDenied", ...

struct PermissionCallbacks {
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
    std::function<void(const std::string&)> PermissionDeniedAndDontAskAgain;
};

class Permission {
public:
    static bool HasUserAuthorizedPermission(const std::string& permission);
    // The last answer given for the permission, if it was ever asked.
    static std::optional<PermissionAnswer> LastAnswer(const std::string& permission);
    // Shows the prompt when needed and returns at once; no answer is reported.
    static void RequestUserPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks);

    static void SetUserAnswer(const std::string& permission, PermissionAnswer answer);
    static int RequestCount(const std::string& permission);
    static void ResetForTests();
};

}  // namespace platform
