// Script access to a remote-configuration value (what FireBaseMono.GetConfigValue hands back).
#include "platform/RemoteConfigService.h"
#include "binding/LuaEnv.h"
#include "platform/PlatformModule.h"

void BindRemoteConfigServiceClasses() {
    using platform::ConfigValue;
    // Source reaches scripts as a plain integer (0 static, 1 default, 2 remote), so renumbering
    // ValueSource would change what they see. The readers are bound straight to the member
    // functions.
    lua::Class<ConfigValue>("RemoteConfig.ConfigValue")
        .Property("BooleanValue", &ConfigValue::BooleanValue)
        .Property("DoubleValue", &ConfigValue::DoubleValue)
        .Property("StringValue", &ConfigValue::StringValue)
        .Property("Source", [](const ConfigValue& v) { return static_cast<int>(v.Source); });
}
