#pragma once
// Keeps the social-network SDK initialised and activated for the app and carries the app and
// purchase events of ad revenue. Events that arrive before the SDK has finished its
// initialisation are dropped, not queued. Main thread only.
#include <map>
#include <string>

#include "core/MonoSingleton.h"

class FaceBookMono : public MonoSingleton<FaceBookMono> {
    GLYPH_OBJECT(FaceBookMono, MonoBehaviour)
public:
    using Params = std::map<std::string, std::string>;

    // Sent only once the SDK is initialised.
    void LogEvent(const std::string& logEventName, float valueToSum, const Params& parameters);
    void LogPurchase(double amount, const std::string& currencyCode, const Params& parameters);

protected:
    // Replaces the singleton base's creation step: only the activation step runs.
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void Activate();
};
