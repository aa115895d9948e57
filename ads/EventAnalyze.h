#pragma once
// The static analytics facade: one fixed parameter schema per kind of event, user properties and
// crash reports. Every operation sends nothing while the analytics gate of FireBaseMono is closed;
// the revenue operation also reports to the social-network SDK whatever the gate says.
// Main thread, except LogError (any thread).
#include <string>

class EventAnalyze {
public:
    static void LogEvent(const std::string& eventName);
    static void LogGameStart(const std::string& eventName, int puzzleType, int level);
    static void LogMaxMistake(const std::string& eventName, int puzzleType, int level);
    static void LogEventWithLevel(const std::string& eventName, int puzzleType, int level);
    static void LogRestart(const std::string& eventName, int puzzleType, int level);
    static void LogRevive(const std::string& eventName, int puzzleType, int level);
    // Throws std::invalid_argument, before anything is sent, when time is not a decimal integer.
    static void LogGameEnd(const std::string& eventName, int puzzleType, int level, const std::string& time,
                           int mistakeTimes, int tipsTimes);
    static void LogUnlockAchievement(const std::string& eventName, int achieveId);
    static void LogAdTryLoad(const std::string& eventName, const std::string& adUnit);
    static void LogAdLoaded(const std::string& eventName, const std::string& adUnit);
    static void LogAdShow(const std::string& eventName, const std::string& adUnit);
    static void LogAdClose(const std::string& eventName, const std::string& adUnit);
    static void LogAdClick(const std::string& eventName, const std::string& adUnit);
    static void LogAdFailLoad(const std::string& eventName, const std::string& adUnit, int errorCode);
    static void LogAdPaid(const std::string& eventName, const std::string& adUnit, double value,
                          const std::string& currencyCode);
    static void LogSoundState(const std::string& eventName, bool soundState);
    static void LogSetLanguage(const std::string& eventName, const std::string& languageName);
    static void SetUserProperty(const std::string& propertyName, const std::string& value);
    // Files one non-fatal crash report of type CrashlyticsLuaException when the gate is open; any thread.
    static void LogError(const std::string& msg);

    // The 32-bit decimal integer of a time text (surrounding white space and a sign allowed);
    // throws std::invalid_argument otherwise, std::out_of_range beyond 32 bits.
    static int ParseTimeText(const std::string& time);
};
