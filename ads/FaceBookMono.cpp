/*
 * Activates the social SDK at creation and on each return from pause, initialising it first when
 * needed, and drops events until that is done.
 */
#include "ads/FaceBookMono.h"

#include "platform/SocialSdk.h"

void FaceBookMono::Awake() { Activate(); }

void FaceBookMono::OnApplicationPause(bool paused) {
    if (!paused) Activate();
}

void FaceBookMono::Activate() {
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
        return;
    }
    // Activation sits in the completion callback, so it follows initialisation; later calls take
    // the branch above.
    platform::SocialSdk::Init([] { platform::SocialSdk::ActivateApp(); });
}

void FaceBookMono::LogEvent(const std::string& logEventName, float valueToSum, const Params& parameters) {
    if (!platform::SocialSdk::IsInitialized()) return;
    platform::SocialSdk::LogAppEvent(logEventName, valueToSum, parameters);
}

void FaceBookMono::LogPurchase(double amount, const std::string& currencyCode, const Params& parameters) {
    if (!platform::SocialSdk::IsInitialized()) return;
    platform::SocialSdk::LogPurchase(amount, currencyCode, parameters);
}
