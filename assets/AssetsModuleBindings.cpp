#include "assets/AssetsModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAssetsClasses();

void BindAssets() {
    BindAssetsClasses();
}
