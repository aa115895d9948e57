#include "ads/AdsModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAnalyticsClasses();

void BindAds() {
    BindAnalyticsClasses();
}
