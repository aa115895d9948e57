// Script access to the ads start-up: its flag and callback, and the consent helpers.
#include "ads/GoogleMobileAdsMono.h"
#include "binding/LuaEnv.h"
#include "ads/AdsModule.h"

// Registers the ads start-up with Lua as a singleton. IsGDPRCountry is static in C++ but is
// wrapped to take and ignore an instance, so scripts call it like the other methods. A script that
// sets OnGoogleMobileInited late should check isInited, as an earlier completion is not replayed.
void BindGoogleMobileAdsMonoClasses() {
    lua::Class<GoogleMobileAdsMono>("GoogleMobileAdsMono")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("Start", [](GoogleMobileAdsMono& m) { m.Start(); })
        .Method("ISNotGDPR", &GoogleMobileAdsMono::ISNotGDPR)
        .Method("IsGDPRCountry", [](GoogleMobileAdsMono&, const std::string& code) { return GoogleMobileAdsMono::IsGDPRCountry(code); })
        .Method("ConsentRequest", &GoogleMobileAdsMono::ConsentRequest)
        .Method("InitializeAdmob", &GoogleMobileAdsMono::InitializeAdmob)
        .Method("showAdInspector", &GoogleMobileAdsMono::showAdInspector)
        .Field("isInited", &GoogleMobileAdsMono::isInited)
        .Field("OnGoogleMobileInited", &GoogleMobileAdsMono::OnGoogleMobileInited);
}
