#pragma once
// The log relay service: forwards engine error, assert and exception entries to Logger.LogError,
// writes lines queued by any thread on the main thread once per frame, and drives the report check.
#include <mutex>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"

class LoggerHelper : public MonoSingleton<LoggerHelper> {
    GLYPH_OBJECT(LoggerHelper, MonoBehaviour)
public:
    enum class LOG_TYPE : int { LOG = 0, LOG_ERR = 1 };
    struct log_info {
        LOG_TYPE type;
        std::string msg;
    };

    LoggerHelper();
    // Any thread.
    void LogToMainThread(LOG_TYPE type, const std::string& msg);
    void Dispose() override;

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type);
    void CheckReport();

    std::vector<log_info> backList;
    std::vector<log_info> frontList;
    std::mutex queueLock_;
    int hookId_ = 0;
    bool forwarding_ = false;
};
