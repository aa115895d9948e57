// Script access to the analytics component: its gate and the remote configuration.
#include "ads/FireBaseMono.h"
#include "binding/LuaEnv.h"
#include "ads/AdsModule.h"

// Registers the component with Lua as a singleton. FirebaseEnabled is reachable only through its
// getter, so scripts can read it but not set it. OnConfigActive and ConfigAction are plain fields:
// a script sets the callback, and checks ConfigAction in case an activation happened before the
// callback was in place.
void BindFireBaseMonoClasses() {
    lua::Class<FireBaseMono>("FireBaseMono")
        .Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("GetFirebaseEnabled", &FireBaseMono::GetFirebaseEnabled)
        .Method("GetFirebaseRemoteConfigEnabled", &FireBaseMono::GetFirebaseRemoteConfigEnabled)
        .Method("GetConfigValue", &FireBaseMono::GetConfigValue)
        .Method("GetConfigBool", &FireBaseMono::GetConfigBool)
        .Method("GetConfigDouble", &FireBaseMono::GetConfigDouble)
        .Method("GetConfigInt", &FireBaseMono::GetConfigInt)
        .Method("GetConfigString", &FireBaseMono::GetConfigString)
        .Method("Start", [](FireBaseMono& f) { f.Start(); })
        .Method("initFirebase", &FireBaseMono::initFirebase)
        .Method("FetchDataAsync", &FireBaseMono::FetchDataAsync)
        .Field("OnConfigActive", &FireBaseMono::OnConfigActive)
        .Field("ConfigAction", &FireBaseMono::ConfigAction);
}
