#include "engine/EngineModule.h"

// One function per bindings file of the folder, each defined in that file.
void BindEngineClasses();
void BindRenderingClasses();
void BindTextureClasses();
void BindEngineUiClasses();
void BindGraphicsClasses();
void BindParticlesClasses();

void BindEngine() {
    BindEngineClasses();
    BindRenderingClasses();
    BindTextureClasses();
    BindEngineUiClasses();
    BindGraphicsClasses();
    BindParticlesClasses();
}
