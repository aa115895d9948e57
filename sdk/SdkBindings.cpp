// The SDK folder's one registration block of Lua bindings.
#include "sdk/SdkBindings.h"
#include "binding/LuaEnv.h"

GLYPH_LUA_BINDINGS(Sdk) {
    using namespace sdk_bindings;
    BindChannelTypes();
    BindBaseChannelClass();
    BindGameSDKClass();
    BindGameSDKHelperClass();
    BindCallBridgeClasses();
    BindUpdateMonoClass();
    BindAppReviewClass();
    BindPurchaseClasses();
    BindIAPManagerClass();
    BindPermissionClasses();
    BindWebPageClasses();
}
