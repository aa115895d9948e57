// Lua bindings of the localization service and its records and sources
// (CS.Localization.Localization, .Translation, .Language, .LocalizationSource, .LanguageLua).
#include "localization/Localization.h"
#include "core/Logger.h"
#include "binding/LuaEnv.h"
#include "localization/LocalizationModule.h"

namespace Localization {

namespace {
using Args = lua::Rest<FormatArg>;
using SourceMap = std::map<std::string, std::shared_ptr<LocalizationSource>>;
using LanguageMap = std::map<std::string, std::shared_ptr<Language>>;
using TranslationMap = std::map<std::string, std::shared_ptr<Translation>>;

// obj:OnLocalizationChanged("+", fn) / ("-", fn). A handler that fails is one error line; the
// rebuild and the other handlers go on.
void ChangedEventOp(Localization& self, const std::string& op, const lua::Function& fn) {
    if (op == "+") {
        // Adding an invalid function is ignored without an error.
        if (!fn.valid()) return;
        // The handler captures its own copy of this delegate, so it does not depend on the fn
        // argument outliving the call.
        lua::Delegate<void()> call{fn};
        // The identity of fn is the key the handler is stored under, and "-" passes the same
        // identity to RemoveKey. A script must therefore keep the function it added: a new closure
        // with the same body does not name the old handler.
        self.OnLocalizationChanged.Add([call] {
            try {
                call();
            } catch (const lua::LuaException& e) {
                Logger::LogError("Localization: an OnLocalizationChanged handler failed: {0}", {e.message()});
            } catch (const std::exception& e) {
                Logger::LogError("Localization: an OnLocalizationChanged handler failed: {0}", {std::string(e.what())});
            }
        }, fn.identity());
    } else if (op == "-") {
        self.OnLocalizationChanged.RemoveKey(fn.identity());
    } else {
        // Another operation, such as "add", raises here, so a misspelt one does not pass silently.
        throw std::invalid_argument("event operation must be \"+\" or \"-\"");
    }
}
}  // namespace

// Member pointers are bound directly where their signature suits Lua. Lambdas stand in where it
// does not: for an optional out parameter, for the two forms of GetTranslationText, and for
// getters that hand out a value instead of a reference.
static void BindLocalizationClass() {
    lua::Class<Localization>("Localization.Localization")
        .Base<engine::MonoBehaviour>()
        .StaticProperty("Instance", [] { return Localization::Instance(); })
        .Method("Reload", &Localization::Reload)
        .Method("InitEnv", &Localization::InitEnv)
        .Method("GetLuaEnv", &Localization::GetLuaEnv)
        .Method("RegisterTranslation", &Localization::RegisterTranslation)
        .Method("ClearSave", &Localization::ClearSave)
        .Method("SetCurrentLanguage", &Localization::SetCurrentLanguage)
        .Method("LanguageExists", &Localization::LanguageExists)
        .Method("TryGetLanguage", [](Localization& self, const std::string& name, std::optional<std::shared_ptr<Language>>& language) {
            // The out parameter is written only when a record was found. On a miss it stays as the
            // caller passed it, so a script should go by the returned flag.
            std::shared_ptr<Language> found;
            bool ok = self.TryGetLanguage(name, found);
            if (found) language = found;
            return ok;
        })
        .Method("AddLanguage", &Localization::AddLanguage)
        .Method("GetTranslation", &Localization::GetTranslation)
        .Method("GetTranslationText", [](Localization& self, const std::string& name) { return self.GetTranslationText(name); })
        .Method("GetTranslationText", [](Localization& self, const std::string& name, const std::optional<std::string>& fallback, const Args& args) {
            // The longer form takes the fallback second and gathers the remaining arguments for
            // formatting. A call with "key", nil, "a", "b" has no fallback and formats with "a"
            // and "b".
            return self.GetTranslationText(name, fallback, args);
        })
        .Method("UpdateTranslations", &Localization::UpdateTranslations, lua::Defaults(lua::none))
        .Method("DelayUpdateTranslations", &Localization::DelayUpdateTranslations)
        .Property("DefaultLanguage", [](Localization& l) { return l.DefaultLanguage(); }, &Localization::SetDefaultLanguage)
        .Property("CurrentLanguage", &Localization::CurrentLanguage, &Localization::SetCurrentLanguage)
        .Field("CurrentSources", &Localization::CurrentSources)
        .Field("CurrentLanguages", &Localization::CurrentLanguages)
        .Field("CurrentTranslations", &Localization::CurrentTranslations)
        .Field("SaveLanguage", &Localization::SaveLanguage)
        .Property("Languages", [](Localization& l) { return l.Languages(); })
        .Property("CurrentSaveLanguage", &Localization::CurrentSaveLanguage)
        .Method("OnLocalizationChanged", &ChangedEventOp);
}

// Data and Primary are the members LanguageLua::Compile sets while it chooses a text. Entries are
// what Register collects per language, so a record can have entries and still no chosen Data.
static void BindTranslationClass() {
    lua::Class<Translation::Entry>("Localization.Translation.Entry")
        .Field("Language", &Translation::Entry::Language)
        .Field("Value", &Translation::Entry::Value);
    lua::Class<Translation>("Localization.Translation")
        .Property("Name", [](Translation& t) { return t.Name(); })
        .Field("Data", &Translation::Data)
        .Field("Primary", &Translation::Primary)
        .Property("Entries", [](Translation& t) { return t.Entries(); })
        .Method("Register", &Translation::Register)
        .Method("Clear", &Translation::Clear)
        .Method("LanguageCount", &Translation::LanguageCount)
        .Static("FormatText", [](const std::optional<std::string>& rawText, const Args& args) {
            // Static, because formatting needs no record: the raw text comes from the caller and
            // may be absent.
            return Translation::FormatText(rawText, args);
        });
}

// Name and Cultures are the two things FindLanguageName compares with, both by exact match.
static void BindLanguageClass() {
    lua::Class<Language>("Localization.Language")
        .Field("Name", &Language::Name)
        .Field("Cultures", &Language::Cultures);
}

// Compile and Clear are pure virtual in LocalizationSource, so a call through the base binding
// reaches the override of the actual source. The base is bound first, then LanguageLua names it as
// its base.
static void BindSourceClasses() {
    lua::Class<LocalizationSource>("Localization.LocalizationSource")
        .Method("Compile", &LocalizationSource::Compile)
        .Method("Clear", &LocalizationSource::Clear)
        .Method("Register", &LocalizationSource::Register)
        .Method("Unregister", &LocalizationSource::Unregister);
    lua::Class<LanguageLua::Entry>("Localization.LanguageLua.Entry")
        .Field("Name", &LanguageLua::Entry::Name)
        .Field("Text", &LanguageLua::Entry::Text);
    lua::Class<LanguageLua>("Localization.LanguageLua")
        .Base<LocalizationSource>()
        .Field("Source", &LanguageLua::Source)
        .Field("Language", &LanguageLua::Language)
        .Property("Entries", [](LanguageLua& s) {
            // The source holds its entries by unique_ptr and moves them into a shared pool on the
            // next read. Lua therefore gets copies: they stay valid after Clear or a reload, and
            // changing the Text of one does not change the source.
            std::vector<LanguageLua::Entry> out;
            for (const auto& e : s.Entries()) out.push_back(*e);
            return out;
        })
        .Method("LoadFromSource", &LanguageLua::LoadFromSource);
}

}  // namespace Localization

// Defined at global scope because the file list in LocalizationModule.h declares it there. The
// using directive lets it reach the static functions inside the namespace.
void BindLocalizationClasses() {
    using namespace Localization;
    BindLocalizationClass();
    BindTranslationClass();
    BindLanguageClass();
    BindSourceClasses();
}
