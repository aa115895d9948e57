// Script access to the analytics component's start and gate, and to crash reports.
#include "ads/EventAnalyze.h"
#include "ads/FireBaseMono.h"
#include "binding/LuaEnv.h"

void BindAnalyticsClasses() {
    lua::Class<FireBaseMono>("FireBaseMono")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("GetFirebaseEnabled", &FireBaseMono::GetFirebaseEnabled)
        .Method("Start", [](FireBaseMono& f) { f.Start(); })
        .Method("initFirebase", &FireBaseMono::initFirebase);
    lua::Class<EventAnalyze>("EventAnalyze").Static("LogError", &EventAnalyze::LogError);
}
