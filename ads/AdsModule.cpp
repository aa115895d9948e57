#include "ads/AdsModule.h"

#include "ads/EventAnalyze.h"
#include "core/Logger.h"

void RegisterAds() {
    // Error texts of the logger become crash reports of the analytics service.
    Logger::SetErrorReportSink([](const std::string& text) { EventAnalyze::LogError(text); });
}
