#include "core/CoreModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindAppConstClasses();
void BindGameUtilityClasses();
void BindLoggerClasses();

void BindCore() {
    BindAppConstClasses();
    BindGameUtilityClasses();
    BindLoggerClasses();
}
