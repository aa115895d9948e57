#include "ads/EventAnalyze.h"

#include "ads/FireBaseMono.h"
#include "platform/AnalyticsService.h"

void EventAnalyze::LogError(const std::string& msg) {
    bool open;
    if (engine::Engine::IsMainThread()) {
        // The first use on the main thread creates the analytics component.
        open = FireBaseMono::Instance()->FirebaseEnabled.load();
    } else {
        // Other threads only read the gate; they never look through scenes.
        open = FireBaseMono::GateOpen();
    }
    if (!open) return;
    platform::AnalyticsService::RecordException("CrashlyticsLuaException", msg);
}
