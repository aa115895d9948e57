#include "ads/FireBaseMono.h"

#include "engine/Log.h"
#include "platform/AnalyticsService.h"

void FireBaseMono::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    initFirebase();
}

void FireBaseMono::initFirebase() {
    engine::Debug::Log("Checking Dependencies");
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
        if (mInstance.get() == me) s_gate = true;
        engine::Debug::Log("Firebase Enable");
        if (onEnabled) onEnabled(*me);
    });
}

void FireBaseMono::OnDestroy() {
    if (mInstance.get() == this || !mInstance) s_gate = false;
}
