#pragma once
// The text localization service: the configured languages and their Lua profile modules, the
// current language (saved choice, else the device language, else the default), one translation
// record per text key, and OnLocalizationChanged after every rebuild. A component singleton of its
// own on the persistent object "Localization" (not under "Boot"). Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/HostEvent.h"
#include "engine/Format.h"
#include "engine/Engine.h"
#include "localization/LocalizationSource.h"
#include "localization/Translation.h"

namespace lua { class Env; }

namespace Localization {

class Localization : public engine::MonoBehaviour {
    GLYPH_OBJECT(Localization, engine::MonoBehaviour)
public:
    static constexpr const char* kCurrentLanguageKey = "Localization.CurrentLanguage";

    Localization();
    ~Localization() override;

    // The service: the registered one, else one found in the loaded scenes, else a new object
    // "Localization" with the component.
    static Localization* Instance();
    // The registered service when it lives, without finding or creating one.
    static Localization* Existing();

    // Reloads the language configuration, chooses the current language, rebuilds every record.
    void Reload();
    // Makes sure the Lua host exists and borrows its current environment.
    void InitEnv();
    // The Lua host's current environment (null when it has none).
    lua::Env* GetLuaEnv();

    std::string CurrentLanguage() const { return currentLanguage; }
    // A new value is stored, saved when SaveLanguage, and rebuilds; the same value does nothing.
    void SetCurrentLanguage(const std::string& newLanguage);
    const std::string& DefaultLanguage() const { return defaultLanguage; }
    void SetDefaultLanguage(const std::string& value);  // rebuilds nothing
    bool CurrentSaveLanguage() const { return SaveLanguage; }
    bool SaveLanguage = true;
    void ClearSave();

    std::vector<std::shared_ptr<Language>>& Languages() { return languages; }
    bool LanguageExists(const std::string& languageName) const;
    // Searched from the last added to the first, by exact name.
    bool TryGetLanguage(const std::string& languageName, std::shared_ptr<Language>& language) const;
    std::shared_ptr<Language> AddLanguage(const std::string& languageName, const std::vector<std::string>& cultures);
    // The language whose name or one of whose cultures is the given name (exact), else empty.
    std::string FindLanguageName(const std::string& name) const;

    // Null for a missing, null or empty key.
    std::shared_ptr<Translation> GetTranslation(const std::string& name) const;
    // The key's chosen text formatted with args; the key itself (after a warning) when it has no
    // record; fallback when the chosen text is missing or formats to empty. Format errors raise.
    std::optional<std::string> GetTranslationText(const std::string& name, const std::optional<std::string>& fallback = std::nullopt,
                                                  const std::vector<FormatArg>& args = {});
    // The record of a key (reusing a record parked by the running rebuild); null for an empty key.
    std::shared_ptr<Translation> RegisterTranslation(const std::string& name);
    void UpdateTranslations(bool forceUpdate = true);
    void DelayUpdateTranslations() { pendingUpdates = true; }

    std::map<std::string, std::shared_ptr<LocalizationSource>> CurrentSources;
    std::map<std::string, std::shared_ptr<Language>> CurrentLanguages;
    std::map<std::string, std::shared_ptr<Translation>> CurrentTranslations;

    // Raised after every rebuild. A subscriber that fails is logged; the others still run.
    HostEvent<> OnLocalizationChanged;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void ClearData();
    void ChooseCurrentLanguage();
    void RaiseChanged();
    void WarnWhenWithoutTexts() const;

    static inline engine::Handle<Localization> mInstance;
    std::string defaultLanguage = "English";
    std::vector<std::shared_ptr<Language>> languages;
    std::string currentLanguage;
    bool pendingUpdates = false;
    unsigned reloadGeneration_ = 0;  // counts data resets, so a rebuild notices a reload inside it
    std::map<std::string, std::shared_ptr<Translation>> tempTranslations;
};

}  // namespace Localization
