#include "platform/PlatformModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAndroidInteropClasses();

void BindPlatform() {
    BindAndroidInteropClasses();
}
