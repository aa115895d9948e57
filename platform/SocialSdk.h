#pragma once
// Stand-in for the social-network SDK: initialisation, app activation, app events and purchase
// events. Initialisation runs on the SDK's own thread and completes on the main thread, in a
// later frame, where its callback runs. Every request is appended as a JSON line to the analytics record file, with whether the
// SDK took it ("sent") or dropped it because it was not initialised yet.
#include <functional>
#include <map>
#include <string>

namespace platform {

class SocialSdk {
public:
    using Params = std::map<std::string, std::string>;

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, float valueToSum, const Params& parameters);
    static void LogPurchase(double amount, const std::string& currency, const Params& parameters);

    // Counts of what reached the SDK while initialised (tests).
    static int ActivationCount();
    static void WaitIdle();
    static void ResetForTests();
};

}  // namespace platform
