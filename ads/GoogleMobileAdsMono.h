#pragma once
// Starts the ads SDK once per run. In the consent regions it first runs the consent module
// (information update, then the form when required), hands the outcome to the two mediation
// adapters and only then starts the SDK. The SDK's results arrive on its own thread and are handed
// to the main thread before they log, change a field, call an adapter or call the scripts.
#include <functional>
#include <string>

#include "core/MonoSingleton.h"

class GoogleMobileAdsMono : public MonoSingleton<GoogleMobileAdsMono> {
    GLYPH_OBJECT(GoogleMobileAdsMono, MonoBehaviour)
public:
    // The ads SDK has reported the end of its start-up.
    bool isInited = false;
    // Run once the start-up has ended, when set.
    std::function<void()> OnGoogleMobileInited;

    // The start-up decision: consent step in a consent region, else the SDK start at once.
    void Start() override;
    // True when the device's region is outside the consent regions; logs the decision.
    bool ISNotGDPR();
    // Exact, case-sensitive comparison with the 32 consent region codes.
    static bool IsGDPRCountry(const std::string& countryCode);
    void ConsentRequest();
    void InitializeAdmob();
    void showAdInspector();
};
