/*
 * Sends each log entry first to standard error and the sinks, on whichever thread wrote it, then,
 * on the main thread only, to the log-message handlers with a stack text. Sinks and echo share one
 * mutex, handlers have another, and the dispatch contexts behind the stack text are kept per
 * thread without a lock.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"

namespace engine {
namespace {

// Function-local statics are built on first use, so logging works even during static
// initialisation of other files.
std::mutex& LogMutex() { static std::mutex m; return m; }
std::map<int, Debug::Sink>& Sinks() { static std::map<int, Debug::Sink> s; return s; }
int g_nextSink = 1;
bool g_echo = true;

std::mutex& HandlerMutex() { static std::mutex m; return m; }
std::map<int, std::shared_ptr<Application::LogCallback>>& Handlers() {
    static std::map<int, std::shared_ptr<Application::LogCallback>> h;
    return h;
}
int g_nextHandler = 1;

// A dispatch context: its own text, or a type and a callback name joined when a trace is made.
struct Frame {
    // Used only while what is null; otherwise the trace joins type and what.
    std::string text;
    std::string_view type;
    const char* what = nullptr;
};
thread_local std::vector<Frame> t_frames;

}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Log";
}

void Debug::Log(std::string_view msg) { Write(LogType::Log, msg); }
void Debug::LogWarning(std::string_view msg) { Write(LogType::Warning, msg); }
void Debug::LogError(std::string_view msg) { Write(LogType::Error, msg); }
void Debug::LogException(std::string_view msg) { Write(LogType::Exception, msg); }

void Debug::Write(LogType type, std::string_view msg) {
    std::string text(msg);
    {
        std::lock_guard<std::mutex> lock(LogMutex());
        if (g_echo) {
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
            std::fflush(stderr);
        }
        // The mutex is not recursive: a sink that logs, adds or removes a sink, or sets the echo
        // would lock it again on the same thread.
        for (auto& [id, sink] : Sinks()) sink(type, text);
    }
    if (!Engine::IsMainThread()) return;
    std::vector<std::shared_ptr<Application::LogCallback>> snapshot;
    {
        std::lock_guard<std::mutex> lock(HandlerMutex());
        // Handlers run from this snapshot with the lock released, so they may add or remove
        // handlers. One removed meanwhile is kept alive by its shared pointer and still gets this
        // entry.
        for (auto& [id, h] : Handlers()) snapshot.push_back(h);
    }
    if (snapshot.empty()) return;
    std::string stack = StackTrace();
    for (auto& h : snapshot) {
        try {
            (*h)(text, stack, type);
        } catch (...) {
            // A failing log handler must not take the logger down with it.
        }
    }
}

int Debug::AddSink(Sink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Ids only grow, and the map is ordered by id, so sinks run in the order added.
    int id = g_nextSink++;
    Sinks()[id] = std::move(sink);
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sinks().erase(id);
}

void Debug::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(LogMutex());
    g_echo = echo;
}

std::string Debug::StackTrace() {
    std::string out;
    // Walks from the newest context to the oldest: "A" pushed before "B" gives "B\nA\n".
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
        if (it->what) {
            out += it->type;
            out += ".";
            out += it->what;
        } else {
            out += it->text;
        }
        out += "\n";
    }
    return out;
}

StackFrameScope::StackFrameScope(std::string frame) { t_frames.push_back(Frame{std::move(frame), {}, nullptr}); }
StackFrameScope::StackFrameScope(std::string_view type, const char* what) {
    t_frames.push_back(Frame{{}, type, what});
}
// Pops whatever is on top, so scopes must close in reverse order of opening, on the thread that
// opened them.
StackFrameScope::~StackFrameScope() { t_frames.pop_back(); }

int Application::AddLogMessageReceived(LogCallback cb) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    int id = g_nextHandler++;
    Handlers()[id] = std::make_shared<LogCallback>(std::move(cb));
    return id;
}

void Application::RemoveLogMessageReceived(int id) {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    Handlers().erase(id);
}

size_t Application::logMessageReceivedCount() {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    return Handlers().size();
}

namespace detail {
void ClearLogHandlers() {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    // The id counter is not reset, so an id from before the clear cannot remove a handler added
    // later.
    Handlers().clear();
}
}  // namespace detail

}  // namespace engine
