#pragma once
// The analytics component: checks the analytics service's dependencies when it starts and opens
// the analytics gate; then installs the remote-configuration defaults, fetches and activates the
// remote values and hands a selection of them to the log and to analytics user properties. The
// gate can be read from any thread; everything else is main thread only.
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/RemoteConfigService.h"

class FireBaseMono : public MonoSingleton<FireBaseMono> {
    GLYPH_OBJECT(FireBaseMono, MonoBehaviour)
public:
    FireBaseMono();

    // The analytics gate: false until the dependency check succeeds; only ever goes to true.
    std::atomic<bool> FirebaseEnabled{false};
    // Run after each activation of the remote values, when set.
    std::function<void()> OnConfigActive;
    // True after each activation, just before OnConfigActive runs.
    bool ConfigAction = false;
    // The 21 remote-configuration defaults, in order.
    std::vector<std::pair<std::string, platform::ConfigDefault>> DefaultRemoteConfig;
    // True once the defaults are installed; the typed getters answer from the service only then.
    bool FirebaseRemoteConfigEnable = false;

    bool GetFirebaseEnabled() const { return FirebaseEnabled.load(); }
    bool GetFirebaseRemoteConfigEnabled() const { return FirebaseRemoteConfigEnable; }
    // The service's raw value; an empty static value while the analytics gate is closed.
    platform::ConfigValue GetConfigValue(const std::string& key) const;
    // Before the defaults are installed: false, 1, 1.0 and the empty text.
    bool GetConfigBool(const std::string& key) const;
    // The value as a double truncated toward zero, clamped to the int range; NaN reads as 0.
    int GetConfigInt(const std::string& key) const;
    double GetConfigDouble(const std::string& key) const;
    std::string GetConfigString(const std::string& key) const;

    // Keeps the object across scene loads, then checks the dependencies (the scripts may call it too).
    void Start() override;
    void initFirebase();
    // Fetches the remote values (12-hour cache), then activates them when the fetch succeeded.
    // Nothing happens while the analytics gate is closed.
    void FetchDataAsync();

    // Whether the registered component's gate is open; touches no scene (any thread).
    static bool GateOpen() { return gate_.load(); }
    // The double-to-int conversion of GetConfigInt.
    static int ClampToInt(double v);

protected:
    void OnDestroy() override;

private:
    void InitRemoteConfig();
    void FetchComplete(const platform::FetchTask& fetch);
    void ActiveConfig();
    void updateRemoteConfigSetting();

    static inline std::atomic<bool> gate_{false};
};
