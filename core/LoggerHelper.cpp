/*
 * Carries log lines from the engine and from other threads to Logger. Queued lines collect in
 * backList under queueLock_; Update swaps that list with frontList and writes it out. Outside the
 * editor, Init also hooks the engine log and starts the repeating report check, and OnDestroy
 * removes the hook.
 */
#include "core/LoggerHelper.h"

#include "core/Logger.h"

LoggerHelper::LoggerHelper() {
    backList.reserve(100);
    frontList.reserve(100);
    RegisterMethod("CheckReport", [this] { CheckReport(); });
}

void LoggerHelper::Init() {
    if (engine::Application::isEditor()) return;
    // The hook holds a handle instead of this, so a call that finds the component gone does
    // nothing.
    engine::Handle<LoggerHelper> self(this);
    hookId_ = engine::Application::AddLogMessageReceived(
        [self](const std::string& m, const std::string& st, engine::LogType t) {
            if (LoggerHelper* me = self.get()) me->OnLogMessage(m, st, t);
        });
    InvokeRepeating("CheckReport", 1.0f, 1.0f);
}

void LoggerHelper::OnDestroy() {
    // The hook never outlives the component that installed it.
    if (hookId_) engine::Application::RemoveLogMessageReceived(hookId_);
    hookId_ = 0;
}

void LoggerHelper::OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    if (engine::Application::isEditor()) return;
    if (type != engine::LogType::Error && type != engine::LogType::Assert && type != engine::LogType::Exception) return;
    // Logger::LogError writes to the engine log itself, so without this flag an error raised while
    // forwarding could re-enter the hook endlessly.
    if (forwarding_) return;
    forwarding_ = true;
    try {
        Logger::LogError(message + " \n" + stackTrace);
    } catch (...) {
    }
    forwarding_ = false;
}

void LoggerHelper::LogToMainThread(LOG_TYPE type, const std::string& msg) {
    std::lock_guard<std::mutex> lock(queueLock_);
    backList.push_back({type, msg});
}

void LoggerHelper::Update() {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (backList.empty()) return;
        backList.swap(frontList);
    }
    // The lock is already released here, so a line queued during the writing lands in backList and
    // waits for the next Update instead of blocking on queueLock_.
    for (auto& e : frontList) {
        if (e.type == LOG_TYPE::LOG_ERR) Logger::LogError(e.msg);
        else if (e.type == LOG_TYPE::LOG) Logger::Log(e.msg);
    }
    frontList.clear();
}

void LoggerHelper::Dispose() {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        backList.clear();
    }
    frontList.clear();
    MonoSingleton<LoggerHelper>::Dispose();
}

void LoggerHelper::CheckReport() { Logger::CheckReportError(); }
