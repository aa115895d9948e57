/*
 * Chooses by device region between starting the ads SDK directly and going through consent first.
 * The consent path nests two SDK callbacks, and each hops to the main thread through OnMain before
 * it touches the component. All paths end in InitializeAdmob except a completed form step after
 * which ads may not be requested. The adapters get the consent outcome before that call, so it is
 * in place when the SDK starts.
 */
#include "ads/GoogleMobileAdsMono.h"

#include <array>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/AdsSdk.h"

namespace {

constexpr std::array<const char*, 32> kConsentRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "NO", "IS", "LI", "GB", "CH",
};

const char* const kConsentTextVersion = "v1.0.0";

// Runs fn with the component on the main thread while the component lives (any thread).
template <class F>
void OnMain(engine::Handle<GoogleMobileAdsMono> self, F fn) {
    // The handle is resolved when the posted task runs, not when it is posted, so work for a
    // component destroyed in between is dropped.
    engine::Engine::PostToMainThread([self, fn = std::move(fn)]() mutable {
        if (GoogleMobileAdsMono* me = self.get()) fn(*me);
    });
}

void LogConsentError(const platform::ads::AdError& e) { engine::Debug::LogError(e.GetMessage()); }

}  // namespace

bool GoogleMobileAdsMono::IsGDPRCountry(const std::string& countryCode) {
    for (const char* c : kConsentRegions)
        if (countryCode == c) return true;
    return false;
}

bool GoogleMobileAdsMono::ISNotGDPR() {
    // The two-letter code decides and the display name is only logged. An empty, unlisted or
    // lower-case code such as "de" counts as outside the regions.
    const std::string code = engine::SystemInfo::info().region;
    const std::string name = platform::RegionDisplayName(code);
    bool gdpr = IsGDPRCountry(code);
    engine::Debug::Log("Current Region: " + name + " (" + code + ") isGDPR = " + (gdpr ? "True" : "False"));
    return !gdpr;
}

void GoogleMobileAdsMono::Start() {
    if (ISNotGDPR()) InitializeAdmob();
    else ConsentRequest();
}

void GoogleMobileAdsMono::ConsentRequest() {
    using namespace platform::ads;
    ConsentRequestParameters params;
    params.TagForUnderAgeOfConsent = false;
    engine::Handle<GoogleMobileAdsMono> self(this);
    ConsentInformation::Update(params, [self](std::optional<AdError> updateError) {
        OnMain(self, [updateError](GoogleMobileAdsMono& me) {
            // An error in either consent step is logged and the SDK still starts, but without any
            // consent values passed to the adapters.
            if (updateError) {
                LogConsentError(*updateError);
                me.InitializeAdmob();
                return;
            }
            engine::Handle<GoogleMobileAdsMono> again(&me);
            ConsentForm::LoadAndShowConsentFormIfRequired([again](std::optional<AdError> formError) {
                OnMain(again, [formError](GoogleMobileAdsMono& me) {
                    if (formError) {
                        LogConsentError(*formError);
                        me.InitializeAdmob();
                        return;
                    }
                    // Ads may not be requested: the SDK stays unstarted for this run.
                    if (!ConsentInformation::CanRequestAds()) return;
                    // These stay null for an Unknown status, which skips both adapters yet still
                    // starts the SDK. Obtained sends "true" and "1" with flag true; NotRequired
                    // differs only in sending "0" for gdpr.
                    const char* available = nullptr;
                    const char* gdpr = nullptr;
                    bool flag = false;
                    switch (ConsentInformation::GetConsentStatus()) {
                        case ConsentStatus::Obtained: available = "true"; gdpr = "1"; flag = true; break;
                        case ConsentStatus::Required: available = "false"; gdpr = "1"; flag = false; break;
                        case ConsentStatus::NotRequired: available = "true"; gdpr = "0"; flag = true; break;
                        case ConsentStatus::Unknown: break;
                    }
                    if (available) {
                        ExtrasConsentAdapter::SetConsentExtras({{"gdpr_consent_available", available}, {"gdpr", gdpr}});
                        FlagConsentAdapter::UpdateConsentStatus(flag, kConsentTextVersion);
                    }
                    me.InitializeAdmob();
                });
            });
        });
    });
}

void GoogleMobileAdsMono::InitializeAdmob() {
    engine::Handle<GoogleMobileAdsMono> self(this);
    platform::ads::MobileAds::Initialize([self](platform::ads::MobileAds::AdapterStatusMap states) {
        OnMain(self, [states = std::move(states)](GoogleMobileAdsMono& me) {
            // Adapter states are only logged, and values other than 0 and 1 pass silently; an
            // adapter that is not ready does not hold back isInited.
            for (const auto& [name, state] : states) {
                if (state == 0) engine::Debug::Log("Adapter: " + name + " not ready.");
                else if (state == 1) engine::Debug::Log("Adapter: " + name + " is initialized.");
            }
            // Set before the callback, so code run from it already finds the flag true.
            me.isInited = true;
            if (me.OnGoogleMobileInited) me.OnGoogleMobileInited();
        });
    });
}

void GoogleMobileAdsMono::showAdInspector() {
    platform::ads::MobileAds::OpenAdInspector([](std::optional<platform::ads::AdError> error) {
        // Needs no component, so it posts directly rather than through OnMain; a missing error is
        // logged as "null".
        engine::Engine::PostToMainThread([error] {
            engine::Debug::Log(error ? error->ToString() : std::string("null"));
        });
    });
}
