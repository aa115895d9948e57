#include "localization/LocalizationModule.h"

#include "engine/Serialization.h"
#include "localization/LocalizedText.h"

void RegisterLocalization() {
    // Component types that scene and template data may name.
    engine::ComponentRegistry::Register<Localization::LocalizedText>();
    engine::ComponentRegistry::Register<Localization::LocalizedTMP>();
}
