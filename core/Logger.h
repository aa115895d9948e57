#pragma once
// The logging facade of the host and of the scripts. Any thread may log; errors also become
// crash reports through the error-report sink that the analytics service installs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"

class Logger {
public:
    Logger() = default;

    // Context texts the scripts read and set.
    static std::string clientVerstion;
    static std::string loginUid;
    static std::string localIP;
    static std::string platName;
    static std::string sceneName;
    static std::string DEBUG_BUILD_VER;
    static std::string platChannel;

    // Without arguments the text is written unchanged; with arguments it is a composite format text.
    static void Log(std::string_view s);
    static void Log(std::string_view s, const std::vector<FormatArg>& p);
    static void LogWarning(std::string_view s);
    static void LogWarning(std::string_view s, const std::vector<FormatArg>& p);
    static void LogError(std::string_view s);
    static void LogError(std::string_view s, const std::vector<FormatArg>& p);
    static void Assert(bool condition, std::string_view s, const std::vector<FormatArg>& p = {});
    static void LogStackTrace(std::string_view str);
    static void LogToMainThread(std::string_view s, const std::vector<FormatArg>& p = {});
    static void LogErrorToMainThread(std::string_view s, const std::vector<FormatArg>& p = {});
    static void CheckReportError();
    static void Watch() {}
    static int64_t useTime() { return 0; }
    static std::string useMemory();

    // Convenience for host code: Logger::Logf("a {0} b", x, y).
    template <class... A>
    static void Logf(std::string_view s, const A&... a) { Log(s, {FormatArg(a)...}); }

    // Where error texts go as crash reports (any thread; a throwing sink is ignored). The analytics
    // service installs it when the host starts; without one, reports go nowhere.
    using ErrorReportSink = void (*)(const std::string& text);
    static void SetErrorReportSink(ErrorReportSink sink);
    // Hands one text to the sink without logging it.
    static void ReportError(const std::string& text);

    // Report-check state, visible for tests.
    static int counter();
    static bool canTakeError();
    static void ResetForTests();

private:
    static void AddError(const std::string& text);
};
