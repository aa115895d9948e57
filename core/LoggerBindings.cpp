// Lua bindings of the logging facade and its main-thread service (CS.Logger, CS.LoggerHelper).
#include "core/Logger.h"
#include "core/LoggerHelper.h"
#include "binding/LuaEnv.h"
#include "core/CoreModule.h"

namespace {
using Args = lua::Rest<FormatArg>;

// Without arguments the text is written unchanged; with arguments it is a format text.
template <void (*Plain)(std::string_view), void (*Formatted)(std::string_view, const std::vector<FormatArg>&)>
void Write(std::string_view s, const Args& args) {
    // The choice rests on the argument count, not on the text: Log("a {0}") writes "a {0}", while
    // Log("a {0}", 5) writes "a 5". Both template parameters can name the same overloaded
    // function, because each parameter's type picks its overload.
    if (args.empty()) Plain(s);
    else Formatted(s, args);
}
}  // namespace

// Static fields are bound by address, so a script assignment changes the very string the host
// reads; the two static properties call their getter instead and have no setter here. The lambdas
// pass the collected rest arguments on as the vector that Logger expects.
static void BindLoggerClass() {
    lua::Class<Logger>("Logger")
        .Ctor<>()
        .Static("Log", &Write<&Logger::Log, &Logger::Log>)
        // Any other value: one line of its text, never formatted.
        .Static("Log", [](const FormatArg& o) { Logger::Log(o.ToString()); })
        .Static("LogWarning", &Write<&Logger::LogWarning, &Logger::LogWarning>)
        .Static("LogError", &Write<&Logger::LogError, &Logger::LogError>)
        .Static("Assert", [](bool condition, std::string_view s, const Args& args) { Logger::Assert(condition, s, args); })
        .Static("LogToMainThread", [](std::string_view s, const Args& args) { Logger::LogToMainThread(s, args); })
        .Static("LogErrorToMainThread", [](std::string_view s, const Args& args) { Logger::LogErrorToMainThread(s, args); })
        .Static("LogStackTrace", &Logger::LogStackTrace)
        .Static("CheckReportError", &Logger::CheckReportError)
        .Static("Watch", &Logger::Watch)
        .StaticField("clientVerstion", &Logger::clientVerstion)
        .StaticField("loginUid", &Logger::loginUid)
        .StaticField("localIP", &Logger::localIP)
        .StaticField("platName", &Logger::platName)
        .StaticField("sceneName", &Logger::sceneName)
        .StaticField("DEBUG_BUILD_VER", &Logger::DEBUG_BUILD_VER)
        .StaticField("platChannel", &Logger::platChannel)
        .StaticProperty("useTime", &Logger::useTime)
        .StaticProperty("useMemory", &Logger::useMemory);
}

// Scripts pass these values as the first argument of LoggerHelper.LogToMainThread.
static void BindLoggerHelperLOGTYPEEnum() {
    lua::Enum<LoggerHelper::LOG_TYPE>("LoggerHelper.LOG_TYPE")
        .Value("LOG", LoggerHelper::LOG_TYPE::LOG)
        .Value("LOG_ERR", LoggerHelper::LOG_TYPE::LOG_ERR);
}

// The text given to this LogToMainThread is queued as it is; formatting exists only in the Logger
// functions of the same name.
static void BindLoggerHelperClass() {
    lua::Class<LoggerHelper>("LoggerHelper")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("Dispose", &LoggerHelper::Dispose)
        .Method("LogToMainThread", &LoggerHelper::LogToMainThread);
}

// The three binders are static, so a new one in this file takes effect only once it is called from
// here.
void BindLoggerClasses() {
    BindLoggerClass();
    BindLoggerHelperLOGTYPEEnum();
    BindLoggerHelperClass();
}
