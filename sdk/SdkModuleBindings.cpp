#include "sdk/SdkModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindBaseChannelClasses();
void BindGameSDKClasses();
void BindCallBridgeClasses();
void BindStoreUpdateClasses();
void BindIAPManagerClasses();
void BindPermissionPromptsClasses();
void BindWebPagesClasses();

void BindSdk() {
    BindBaseChannelClasses();
    BindGameSDKClasses();
    BindCallBridgeClasses();
    BindStoreUpdateClasses();
    BindIAPManagerClasses();
    BindPermissionPromptsClasses();
    BindWebPagesClasses();
}
