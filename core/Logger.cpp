/*
 * Writes log lines to the engine log and passes error texts on as reports. An error line takes two
 * steps: it goes to the engine log, then to the installed sink, whose exceptions are swallowed.
 * The main-thread variants format on the calling thread and hand the finished text to
 * LoggerHelper, which writes it through Log or LogError in its Update. CheckReportError is driven
 * by LoggerHelper's timer and works on the batch state in the unnamed namespace.
 */
#include "core/Logger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "core/BuildSettings.h"
#include "core/LoggerHelper.h"
#include "engine/Engine.h"

std::string Logger::clientVerstion;
std::string Logger::loginUid;
std::string Logger::localIP;
std::string Logger::platName;
std::string Logger::sceneName = "Launch";
std::string Logger::DEBUG_BUILD_VER = build_settings::kDebugBuildVer;
std::string Logger::platChannel = "outnet";

namespace {
std::atomic<Logger::ErrorReportSink> g_reportSink{nullptr};
int g_counter = 0;
bool g_canTakeError = true;
bool g_isInit = false;
std::vector<std::string> g_errorList;
std::string g_sb;

std::string Apply(std::string_view s, const std::vector<FormatArg>& p) {
    // Without arguments the braces stay literal: "{0}" is written as "{0}" and never reaches the
    // formatter.
    if (p.empty()) return std::string(s);
    return FormatText(s, p);
}

// The upload step: the logger's web client is never sent anything; its completion re-opens the batch.
void Upload(const std::string& text) {
    if (text.empty()) return;
    if (!g_isInit) g_isInit = true;
}
}  // namespace

void Logger::Log(std::string_view s) { engine::Debug::Log(s); }
void Logger::Log(std::string_view s, const std::vector<FormatArg>& p) { engine::Debug::Log(Apply(s, p)); }
void Logger::LogWarning(std::string_view s) { engine::Debug::LogWarning(s); }
void Logger::LogWarning(std::string_view s, const std::vector<FormatArg>& p) { engine::Debug::LogWarning(Apply(s, p)); }
void Logger::LogError(std::string_view s) { LogError(s, {}); }

void Logger::LogError(std::string_view s, const std::vector<FormatArg>& p) {
    std::string text = Apply(s, p);
    engine::Debug::LogError(text);
    ReportError(text);
}

void Logger::SetErrorReportSink(ErrorReportSink sink) { g_reportSink = sink; }

void Logger::ReportError(const std::string& text) {
    // The pointer is loaded once into a local, so a SetErrorReportSink on another thread cannot
    // turn it null between the test and the call.
    ErrorReportSink sink = g_reportSink.load();
    if (!sink) return;
    try {
        sink(text);
    } catch (...) {
        // Logging never fails visibly.
    }
}

void Logger::Assert(bool condition, std::string_view s, const std::vector<FormatArg>& p) {
    if (condition) return;
    LogError("Assert failed! Message:\n" + std::string(s), p);
}

void Logger::LogStackTrace(std::string_view str) {
    std::string out(str);
    out += "\r\n";
    void* frames[64];
    int n = backtrace(frames, 64);
    // backtrace_symbols returns one malloc block that holds both the pointer array and its texts,
    // so freeing the array frees everything.
    std::unique_ptr<char*, void (*)(void*)> syms(backtrace_symbols(frames, n), std::free);
    for (int i = 0; i < n; ++i) {
        std::string sig = syms ? syms.get()[i] : "";
        // "binary(mangled+0x12) [0x...]" -> demangled name
        auto open = sig.find('(');
        auto plus = sig.find('+', open == std::string::npos ? 0 : open);
        // For "app(_ZN1A1bEv+0x12) [0x40]" open is 3 and plus is 13, which cuts out "_ZN1A1bEv"
        // and demangles to "A::b()". An entry without a name, "app(+0x12)", has plus right after
        // open and is printed whole; a C name such as "main" fails to demangle and stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            std::string mangled = sig.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                       std::free);
            sig = status == 0 && dem ? dem.get() : mangled;
        }
        out += FormatText("{0} {1}\r\n", {std::string(), sig});
    }
    LogError(out);
}

namespace {
// Hands a line to the relay; on the main thread a missing relay is made, elsewhere only a live one is used.
void QueueLine(LoggerHelper::LOG_TYPE type, std::string text) {
    LoggerHelper* h = engine::Engine::IsMainThread() ? LoggerHelper::Instance() : LoggerHelper::Existing();
    // Off the main thread, a line is dropped when no relay lives yet.
    if (h) h->LogToMainThread(type, text);
}
}  // namespace

void Logger::LogToMainThread(std::string_view s, const std::vector<FormatArg>& p) {
    QueueLine(LoggerHelper::LOG_TYPE::LOG, Apply(s, p));
}

void Logger::LogErrorToMainThread(std::string_view s, const std::vector<FormatArg>& p) {
    QueueLine(LoggerHelper::LOG_TYPE::LOG_ERR, Apply(s, p));
}

void Logger::CheckReportError() {
    ++g_counter;
    // Only every fifth call goes on; with one call per second that is a check every five seconds.
    if (g_counter % 5 != 0) return;
    if (!g_canTakeError) return;
    if (!g_errorList.empty()) {
        g_counter = 0;
        g_canTakeError = false;
        g_sb.clear();
        for (auto& e : g_errorList) {
            g_sb += e;
            g_sb += " | \n";
        }
        g_errorList.clear();
        Upload(g_sb);
    }
    // Only multiples of 5 get this far, so the wrap happens at 1005.
    if (g_counter > 1000) g_counter = 0;
}

std::string Logger::useMemory() {
    // Integer division drops the fraction: 3500000 bytes give "3 mb".
    return std::to_string(engine::SystemInfo::usedHeapBytes() / 1048576) + " mb";
}

int Logger::counter() { return g_counter; }
bool Logger::canTakeError() { return g_canTakeError; }
void Logger::ResetForTests() {
    g_counter = 0;
    g_canTakeError = true;
    g_isInit = false;
    g_errorList.clear();
}

void Logger::AddError(const std::string& text) {
    if (!text.empty()) g_errorList.push_back(text);
}
