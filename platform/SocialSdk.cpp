#include "platform/SocialSdk.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "platform/AnalyticsService.h"
#include "platform/SdkThread.h"

namespace platform {
namespace {

std::atomic<bool> g_initialized{false};
std::atomic<int> g_activations{0};

// The service's own thread; joined at exit, so nothing is posted while the process winds down.
struct NoState {};
SdkThread& Thread() { return SdkService<NoState>::Get().thread; }

nlohmann::json ParamsJson(const SocialSdk::Params& p) {
    nlohmann::json o = nlohmann::json::object();
    for (auto& [k, v] : p) o[k] = v;
    return o;
}

}  // namespace

bool SocialSdk::IsInitialized() { return g_initialized.load(); }

void SocialSdk::Init(std::function<void()> onInitComplete) {
    AnalyticsService::Record("social", {{"call", "init"}});
    // The SDK works on its own thread; it counts as initialised once its completion reaches the
    // main thread (at the start of a later frame), just before the callback runs.
    Thread().Post([cb = std::move(onInitComplete)]() mutable {
        engine::Engine::PostToMainThread([cb = std::move(cb)] {
            g_initialized = true;
            if (cb) cb();
        });
    });
}

void SocialSdk::ActivateApp() {
    bool sent = IsInitialized();
    if (sent) ++g_activations;
    AnalyticsService::Record("social", {{"call", "activate_app"}, {"sent", sent}});
}

void SocialSdk::LogAppEvent(const std::string& name, float valueToSum, const Params& parameters) {
    AnalyticsService::Record("social", {{"call", "app_event"}, {"sent", IsInitialized()}, {"name", name},
                                        {"value_to_sum", valueToSum}, {"parameters", ParamsJson(parameters)}});
}

void SocialSdk::LogPurchase(double amount, const std::string& currency, const Params& parameters) {
    AnalyticsService::Record("social", {{"call", "purchase"}, {"sent", IsInitialized()}, {"amount", amount},
                                        {"currency", currency}, {"parameters", ParamsJson(parameters)}});
}

int SocialSdk::ActivationCount() { return g_activations.load(); }

void SocialSdk::WaitIdle() { Thread().WaitIdle(); }

void SocialSdk::ResetForTests() {
    WaitIdle();
    g_initialized = false;
    g_activations = 0;
}

}  // namespace platform
