/*
 * Runs a chain of asynchronous steps, each started by the callback of the one before: dependency
 * check, installing defaults, fetch, activation, publishing. A failed check or fetch is logged and
 * ends the chain there. Two flags on the object mark the progress, one for the service and one for
 * the defaults, and the getters consult them before asking the service. The static gate is
 * separate from both and follows the registered singleton alone, so that code without an object
 * can read it.
 */
#include "ads/FireBaseMono.h"

#include <cmath>
#include <limits>

#include "ads/EventAnalyze.h"
#include "core/BuildSettings.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "platform/AnalyticsService.h"

namespace {
constexpr std::chrono::hours kFetchCacheExpiry{12};

// The store page of the app: the default of "UpdatePath".
std::string StorePage() {
    return std::string("https://") + build_settings::kStoreWebHost + "/store/apps/details?id=io.quillmoor.glyphswap.basic";
}

std::string TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

// Keys are matched as plain text, and updateRemoteConfigSetting reads several of them by literal,
// so a key renamed here must be renamed there too.
FireBaseMono::FireBaseMono()
    : DefaultRemoteConfig{
          {"PlayHangMan", 0},
          {"ADShowLevel", 5},
          {"ShowFacebookAD", true},
          {"Enable_AdMediation", true},
          {"Enable_InApp_Evaluate", true},
          {"Enable_Start_OpenAppAd", false},
          {"Enable_Close_InterAd", false},
          {"EnableUpdateTips", false},
          {"EnableFouceUpdate", false},
          {"UpdatePath", StorePage()},
          {"Enable_InAppUpdate", true},
          {"EnableEnterPuzzleAd", false},
          {"EnableMaxMistakeAd", true},
          {"EnableLeaveOpenAd", false},
          {"EnableFirstGuide", true},
          {"Enable_Enter_Main_Inter", true},
          {"EnableLevelLayer", true},
          {"AdPaidFactor", 0.9},
          {"Fst_InAd_Level", 5},
          {"InAd_Gap_Time", 390},
          {"TaichiAd_value", 0.1f},
      } {}

void FireBaseMono::Start() {
    // The chain started below outlives scene loads only if the object does, since each callback
    // gives up once the component is gone.
    engine::Object::DontDestroyOnLoad(gameObject());
    initFirebase();
}

void FireBaseMono::initFirebase() {
    engine::Debug::Log("Checking Dependencies");
    // The callback can arrive after the component is destroyed; the handle then yields null, where
    // a captured this would dangle.
    engine::Handle<FireBaseMono> self(this);
    platform::AnalyticsService::CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        FireBaseMono* me = self.get();
        if (!me) return;
        if (status != platform::DependencyStatus::Available) {
            engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                    platform::DependencyStatusName(status));
            return;
        }
        engine::Debug::Log("FireBase Available");
        me->FirebaseEnabled = true;
        // A component that is not the registered singleton sets its own flag but leaves the shared
        // gate alone. The gate has to open before InitRemoteConfig, because the user properties
        // sent at the end of the chain are dropped while it is closed.
        if (mInstance.get() == me) gate_ = true;
        engine::Debug::Log("Firebase Enable");
        me->InitRemoteConfig();
    });
}

void FireBaseMono::OnDestroy() {
    // Destroying a duplicate leaves the gate open for the registered component; it closes when
    // that one goes or none is registered.
    if (mInstance.get() == this || !mInstance) gate_ = false;
}

void FireBaseMono::InitRemoteConfig() {
    engine::Handle<FireBaseMono> self(this);
    platform::RemoteConfigService::SetDefaultsAsync(DefaultRemoteConfig, [self] {
        FireBaseMono* me = self.get();
        if (!me) return;
        // Set before the fetch, so the getters work from the defaults even if the fetch fails:
        // with no remote value active, GetConfigInt("Fst_InAd_Level") goes from 1 to 5 here.
        me->FirebaseRemoteConfigEnable = true;
        me->FetchDataAsync();
    });
}

void FireBaseMono::FetchDataAsync() {
    // Already true when the chain gets here; the test matters for scripts, which may call this at
    // any time.
    if (!FirebaseEnabled.load()) return;
    engine::Handle<FireBaseMono> self(this);
    platform::RemoteConfigService::FetchAsync(kFetchCacheExpiry, [self](platform::FetchTask fetch) {
        if (FireBaseMono* me = self.get()) me->FetchComplete(fetch);
    });
}

void FireBaseMono::FetchComplete(const platform::FetchTask& fetch) {
    if (!fetch.IsCompleted) {
        engine::Debug::LogError("Retrieval hasn't finished.");
        return;
    }
    platform::LastFetchStatus status = platform::RemoteConfigService::lastFetchStatus();
    if (status == platform::LastFetchStatus::Success) {
        ActiveConfig();
        return;
    }
    engine::Debug::LogError(FormatText("{0} was unsuccessful\n{1}: {2}",
                                       {"FetchComplete", "LastFetchStatus", platform::LastFetchStatusName(status)}));
}

void FireBaseMono::ActiveConfig() {
    engine::Handle<FireBaseMono> self(this);
    // The bool result is ignored, so the values are published and the callback runs whichever it
    // is. ConfigAction is set first so that OnConfigActive already sees it as true.
    platform::RemoteConfigService::ActivateAsync([self](bool) {
        FireBaseMono* me = self.get();
        if (!me) return;
        me->updateRemoteConfigSetting();
        me->ConfigAction = true;
        if (me->OnConfigActive) me->OnConfigActive();
    });
}

void FireBaseMono::updateRemoteConfigSetting() {
    for (const char* key : {"Enable_InApp_Evaluate", "Enable_Start_OpenAppAd", "Enable_Close_InterAd", "EnableUpdateTips",
                            "EnableFouceUpdate", "EnableMaxMistakeAd"})
        engine::Debug::Log(std::string(key) + " = " + TrueFalse(GetConfigBool(key)));
    engine::Debug::Log("UpdatePath = " + GetConfigString("UpdatePath"));
    engine::Debug::Log("InAd_Gap_Time = " + std::to_string(GetConfigInt("InAd_Gap_Time")));
    engine::Debug::Log("Fst_InAd_Level = " + std::to_string(GetConfigInt("Fst_InAd_Level")));
    engine::Debug::Log("TaichiAd_value = " + FormatArg(GetConfigDouble("TaichiAd_value")).ToString());

    // User properties are text; with the defaults these four are sent as "False", "True", "5" and
    // "390".
    EventAnalyze::SetUserProperty("EnableEnterPuzzleAd", TrueFalse(GetConfigBool("EnableEnterPuzzleAd")));
    EventAnalyze::SetUserProperty("EnableLevelLayer", TrueFalse(GetConfigBool("EnableLevelLayer")));
    EventAnalyze::SetUserProperty("Fst_InAd_Level", std::to_string(GetConfigInt("Fst_InAd_Level")));
    EventAnalyze::SetUserProperty("InAd_Gap_Time", std::to_string(GetConfigInt("InAd_Gap_Time")));
}

platform::ConfigValue FireBaseMono::GetConfigValue(const std::string& key) const {
    // This tests the service flag, not the defaults flag of the typed getters, so it reaches the
    // service slightly earlier than they do.
    if (!FirebaseEnabled.load()) return {};
    return platform::RemoteConfigService::GetValue(key);
}

bool FireBaseMono::GetConfigBool(const std::string& key) const {
    if (!FirebaseRemoteConfigEnable) return false;
    return platform::RemoteConfigService::GetValue(key).BooleanValue();
}

int FireBaseMono::ClampToInt(double v) {
    // NaN must go first: it fails both range tests below and would reach the cast, which is
    // undefined for it. Otherwise -2.7 gives -2 and 3e9 gives 2147483647.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int FireBaseMono::GetConfigInt(const std::string& key) const {
    if (!FirebaseRemoteConfigEnable) return 1;
    return ClampToInt(platform::RemoteConfigService::GetValue(key).DoubleValue());
}

double FireBaseMono::GetConfigDouble(const std::string& key) const {
    if (!FirebaseRemoteConfigEnable) return 1.0;
    return platform::RemoteConfigService::GetValue(key).DoubleValue();
}

std::string FireBaseMono::GetConfigString(const std::string& key) const {
    if (!FirebaseRemoteConfigEnable) return {};
    return platform::RemoteConfigService::GetValue(key).StringValue();
}
