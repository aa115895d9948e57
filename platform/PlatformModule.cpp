#include "platform/PlatformModule.h"

#include "engine/Serialization.h"
#include "platform/Reporter.h"

void RegisterPlatform() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<Reporter>();
}
