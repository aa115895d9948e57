#include "localization/LocalizationModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindLocalizationClasses();
void BindLocalizedTextClasses();

void BindLocalization() {
    BindLocalizationClasses();
    BindLocalizedTextClasses();
}
