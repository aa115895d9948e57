#include "launch/LaunchModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindGameLaunchClasses();
void BindAssetbundleUpdaterClasses();
void BindLaunchDialogClasses();
void BindBasicLanguageUtilsClasses();

void BindLaunch() {
    BindGameLaunchClasses();
    BindAssetbundleUpdaterClasses();
    BindLaunchDialogClasses();
    BindBasicLanguageUtilsClasses();
}
