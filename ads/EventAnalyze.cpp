/*
 * Turns steps of the game and of the ad units into analytics events. Most functions build a
 * parameter list and pass it to Send, which drops the event unless the gate of FireBaseMono is
 * open; the others that reach the analytics service test the gate themselves. Paid ads also go to
 * FaceBookMono, without regard to that gate. Several numbers are sent twice, as text under a name
 * ending in S and as an integer under the plain name.
 */
#include "ads/EventAnalyze.h"

#include <cctype>
#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

#include "ads/FaceBookMono.h"
#include "ads/FireBaseMono.h"
#include "platform/AnalyticsService.h"
#include "platform/SocialSdk.h"

namespace {

using Params = std::vector<platform::AnalyticsParameter>;

// The gate, read through the component's instance (the first use creates it on the main thread).
bool GateOpen() {
    if (engine::Engine::IsMainThread()) return FireBaseMono::Instance()->FirebaseEnabled.load();
    // Other threads only read the gate; they never look through scenes.
    return FireBaseMono::GateOpen();
}

platform::AnalyticsParameter Text(const char* name, std::string v) { return {name, std::move(v)}; }
// A parameter value can be text, an integer or a double; the cast selects the 64-bit integer form.
platform::AnalyticsParameter Integer(const char* name, int v) { return {name, static_cast<int64_t>(v)}; }

Params LevelParams(int puzzleType, int level) {
    // Type 2 and level 15 give puzzleTypeS "2", levelS "15", puzzleType 2 and level 15.
    return {Text("puzzleTypeS", std::to_string(puzzleType)), Text("levelS", std::to_string(level)),
            Integer("puzzleType", puzzleType), Integer("level", level)};
}

void Send(const std::string& eventName, const Params& params) {
    // An event sent while the gate is closed is lost; nothing is queued for later.
    if (!GateOpen()) return;
    platform::AnalyticsService::LogEvent(eventName, params);
}

void SendAdUnit(const std::string& eventName, const std::string& adUnit) { Send(eventName, {Text("ad_unit", adUnit)}); }

}  // namespace

void EventAnalyze::LogEvent(const std::string& eventName) { Send(eventName, {}); }
void EventAnalyze::LogGameStart(const std::string& e, int puzzleType, int level) { Send(e, LevelParams(puzzleType, level)); }
void EventAnalyze::LogMaxMistake(const std::string& e, int puzzleType, int level) { Send(e, LevelParams(puzzleType, level)); }
void EventAnalyze::LogEventWithLevel(const std::string& e, int puzzleType, int level) { Send(e, LevelParams(puzzleType, level)); }
void EventAnalyze::LogRestart(const std::string& e, int puzzleType, int level) { Send(e, LevelParams(puzzleType, level)); }
void EventAnalyze::LogRevive(const std::string& e, int puzzleType, int level) { Send(e, LevelParams(puzzleType, level)); }

// Accepts blanks around the number, one sign and decimal digits: " 42 " gives 42 and "-7" gives
// -7. Empty text or "1:30" throws invalid_argument, and a number beyond 32 bits throws
// out_of_range.
int EventAnalyze::ParseTimeText(const std::string& time) {
    size_t b = 0, e = time.size();
    while (b < e && std::isspace(static_cast<unsigned char>(time[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(time[e - 1]))) --e;
    const char* first = time.data() + b;
    const char* last = time.data() + e;
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        // The sign is taken off here because from_chars reads no sign into an unsigned value. A
        // second one, as in "--5", is therefore a format error.
        ++first;
    }
    unsigned long long magnitude = 0;
    auto r = std::from_chars(first, last, magnitude);
    // On overflow from_chars still moves past all the digits, so a number that is too long and has
    // letters after it counts as badly formed, not as out of range.
    if (first == last || r.ptr != last || r.ec == std::errc::invalid_argument)
        throw std::invalid_argument("Input string was not in a correct format: \"" + time + "\"");
    // Capping at 2^40 makes the cast and the negation fit into long long and still leaves the
    // value outside the int range, so the test below catches it. 2147483648 fails, while
    // -2147483648 passes.
    long long v = negative ? -static_cast<long long>(std::min(magnitude, 1ULL << 40)) : static_cast<long long>(std::min(magnitude, 1ULL << 40));
    // When from_chars overflows it leaves magnitude at 0, which would pass the range test, so its
    // error code is checked as well.
    if (r.ec == std::errc::result_out_of_range || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw std::out_of_range("Value was either too large or too small for a 32-bit integer: \"" + time + "\"");
    return static_cast<int>(v);
}

void EventAnalyze::LogGameEnd(const std::string& e, int puzzleType, int level, const std::string& time, int mistakeTimes,
                              int tipsTimes) {
    if (!GateOpen()) return;
    // The text is parsed only with the gate open. If it is malformed, the exception goes to the
    // caller and no event is sent.
    int timeI = ParseTimeText(time);
    Params p = {Text("tipsTimesS", std::to_string(tipsTimes)), Integer("tipsTimes", tipsTimes),
                Text("mistakeTimesS", std::to_string(mistakeTimes)), Integer("mistakeTimes", mistakeTimes),
                Text("time", time), {"timeI", static_cast<int64_t>(timeI)}};
    for (auto& x : LevelParams(puzzleType, level)) p.push_back(std::move(x));
    platform::AnalyticsService::LogEvent(e, p);
}

void EventAnalyze::LogUnlockAchievement(const std::string& e, int achieveId) {
    Send(e, {Text("achieveIdS", std::to_string(achieveId)), Integer("achieveId", achieveId)});
}

void EventAnalyze::LogAdTryLoad(const std::string& e, const std::string& adUnit) { SendAdUnit(e, adUnit); }
void EventAnalyze::LogAdLoaded(const std::string& e, const std::string& adUnit) { SendAdUnit(e, adUnit); }
void EventAnalyze::LogAdShow(const std::string& e, const std::string& adUnit) { SendAdUnit(e, adUnit); }
void EventAnalyze::LogAdClose(const std::string& e, const std::string& adUnit) { SendAdUnit(e, adUnit); }
void EventAnalyze::LogAdClick(const std::string& e, const std::string& adUnit) { SendAdUnit(e, adUnit); }

void EventAnalyze::LogAdFailLoad(const std::string& e, const std::string& adUnit, int errorCode) {
    Send(e, {Integer("error_code", errorCode), Text("ad_unit", adUnit)});
}

void EventAnalyze::LogAdPaid(const std::string& e, const std::string& adUnit, double value, const std::string& currencyCode) {
    // These calls come before Send and do not depend on the gate it tests.
    FaceBookMono* social = FaceBookMono::Instance();
    social->LogEvent(e, static_cast<float>(value), {{"adUnit", adUnit}, {"currencyCode", currencyCode}});
    // BaseAD::mOnAdPaid reports each payment under three names; matching just one of them keeps
    // the purchase from being recorded three times.
    if (e == "ad_paid") social->LogPurchase(value, currencyCode, {{"adUnit", adUnit}});
    Send(e, {{"value", value}, Text("currency", currencyCode), Text("ad_unit", adUnit)});
}

void EventAnalyze::LogSoundState(const std::string& e, bool soundState) {
    Send(e, {Text("sound_state", soundState ? "True" : "False")});
}

void EventAnalyze::LogSetLanguage(const std::string& e, const std::string& languageName) {
    Send(e, {Text("language_name", languageName)});
}

void EventAnalyze::SetUserProperty(const std::string& propertyName, const std::string& value) {
    if (!GateOpen()) return;
    platform::AnalyticsService::SetUserProperty(propertyName, value);
}

void EventAnalyze::LogError(const std::string& msg) {
    // RegisterAds installs this function as the logger's error sink, so error texts logged while
    // the gate is closed leave no report.
    if (!GateOpen()) return;
    platform::AnalyticsService::RecordException("CrashlyticsLuaException", msg);
}
