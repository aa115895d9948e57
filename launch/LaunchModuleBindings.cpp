#include "launch/LaunchModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindGameLaunchClasses();
void BindAssetbundleUpdaterClasses();
void BindLaunchDialogClasses();

void BindLaunch() {
    BindGameLaunchClasses();
    BindAssetbundleUpdaterClasses();
    BindLaunchDialogClasses();
}
