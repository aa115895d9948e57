#include "ads/AdsModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindBaseADClasses();
void BindEventAnalyzeClasses();
void BindFireBaseMonoClasses();
void BindGoogleMobileAdsMonoClasses();
void BindFaceBookMonoClasses();

void BindAds() {
    BindBaseADClasses();
    BindGoogleMobileAdsMonoClasses();
    BindFireBaseMonoClasses();
    BindFaceBookMonoClasses();
    BindEventAnalyzeClasses();
}
