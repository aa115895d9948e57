// Lua bindings of the localized text components (CS.Localization.LocalizedText).
#include "localization/LocalizedText.h"
#include "localization/Localization.h"
#include "binding/LuaEnv.h"
#include "localization/LocalizationModule.h"

using Localization::LocalizedText;

// The TranslationArgs getter returns a copy, so changing that list in Lua does nothing until it is
// assigned back. The assignment goes through SetTranslationArgs and refreshes the text.
static void BindLocalizedTextClass() {
    lua::Class<LocalizedText>("Localization.LocalizedText")
        .Base<engine::MonoBehaviour>()
        .Method("UpdateTranslation", &LocalizedText::UpdateTranslation)
        .Property("TranslationArgs", [](LocalizedText& t) { return t.TranslationArgs(); }, &LocalizedText::SetTranslationArgs);
}

void BindLocalizedTextClasses() {
    BindLocalizedTextClass();
}
