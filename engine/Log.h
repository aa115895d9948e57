#pragma once
// The engine log: entries of five kinds, callable from any thread, written to standard error.
// The log-message event is raised only for entries logged on the main thread.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);

class Debug {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
    static void LogException(std::string_view msg);
    static void Write(LogType type, std::string_view msg);

    // Every entry of every thread, in the order written; for tests and tools. Sinks run under the log
    // lock and must not log themselves.
    using Sink = std::function<void(LogType, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether entries also go to standard error (on by default).
    static void SetEcho(bool echo);

    // Current stack of dispatch contexts of this thread ("GameLaunch.Start"), innermost first;
    // the engine's stand-in for a stack trace.
    static std::string StackTrace();
};

// Pushes a dispatch context for the stack trace text while alive.
class StackFrameScope {
public:
    explicit StackFrameScope(std::string frame);
    // "type.what", put together only when a stack trace is asked for; both texts must outlive the
    // scope (a type name and a callback name are).
    StackFrameScope(std::string_view type, const char* what);
    ~StackFrameScope();
    StackFrameScope(const StackFrameScope&) = delete;
    StackFrameScope& operator=(const StackFrameScope&) = delete;
};

}  // namespace engine
