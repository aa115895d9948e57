#pragma once
// The static analytics facade. Every operation tests the analytics gate of FireBaseMono.
#include <string>

class EventAnalyze {
public:
    // Files one non-fatal crash report of type CrashlyticsLuaException when the gate is open; any thread.
    static void LogError(const std::string& msg);
};
