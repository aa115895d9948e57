// The ads folder's registration block: the SDK records first, then the classes that use them.
#include "ads/AdsBindings.h"
#include "platform/SdkBindings.h"
#include "binding/LuaEnv.h"

GLYPH_LUA_BINDINGS(Ads) {
    BindAdsSdkClasses();
    BindConfigValueClass();
    BindAdCallbackClasses();
    BindBaseADClasses();
    BindGoogleMobileAdsMonoClass();
    BindFireBaseMonoClass();
    BindEventAnalyzeClass();
}
