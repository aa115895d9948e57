#include "platform/PlatformModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAdsSdkClasses();
void BindAndroidInteropClasses();
void BindRemoteConfigServiceClasses();

void BindPlatform() {
    BindAndroidInteropClasses();
    BindAdsSdkClasses();
    BindRemoteConfigServiceClasses();
}
