#include "engine/EngineModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindEngineClasses();
void BindRenderingClasses();
void BindTextureClasses();
void BindEngineUiClasses();

void BindEngine() {
    BindEngineClasses();
    BindRenderingClasses();
    BindTextureClasses();
    BindEngineUiClasses();
}
