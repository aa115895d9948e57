#include "localization/Localization.h"

#include "binding/LuaEnv.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "localization/LuaTables.h"
#include "scripting/XLuaManager.h"

namespace Localization {

Localization::Localization() = default;
Localization::~Localization() = default;

Localization* Localization::Instance() {
    if (Localization* l = mInstance.get()) return l;
    if (Localization* found = engine::FindObjectOfType<Localization>()) {
        mInstance = engine::Handle<Localization>(found);
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create("Localization");
    go->AddComponent<Localization>();  // its creation step takes the singleton
    if (!mInstance) mInstance = engine::Handle<Localization>(go->GetComponent<Localization>());
    return mInstance.get();
}

Localization* Localization::Existing() { return mInstance.get(); }

void Localization::Awake() {
    if (!mInstance) mInstance = engine::Handle<Localization>(this);
    engine::Object::DontDestroyOnLoad(gameObject());
}

void Localization::OnApplicationQuit() {
    // The data goes with the object at the end of the quit frame, so that the scripts' own quit
    // calls still find their texts whichever component hears of the quit first.
    engine::Object::Destroy(gameObject());
}

void Localization::OnDestroy() {
    // The registry is process-wide: a service that goes away takes its sources along.
    if (mInstance.get() == this || !mInstance) {
        ClearData();
        mInstance.reset();
    }
}

void Localization::ClearData() {
    ++reloadGeneration_;
    tempTranslations.clear();
    CurrentLanguages.clear();
    CurrentTranslations.clear();
    languages.clear();
    CurrentSources.clear();
    LocalizationSource::Instances().clear();
}

void Localization::InitEnv() { XLuaManager::Instance(); }

lua::Env* Localization::GetLuaEnv() {
    // Always the host's current environment: the host rebuilds it on Restart.
    lua::Env* env = XLuaManager::Instance()->GetLuaEnv();
    return env && env->alive() ? env : nullptr;
}

void Localization::Reload() {
    ClearData();
    lua::Env* env = GetLuaEnv();
    static const char* const kTexts[] = {
        "package.loaded['Framework.Localization.Localization_Config'] = nil",
        "package.loaded['Game.Languages.Languages'] = nil",
        "Localization_Config = require \"Framework.Localization.Localization_Config\"",
        "Languages_Config = require \"Game.Languages.Languages\"",
    };
    try {
        if (!env) throw std::runtime_error("no Lua environment");
        for (const char* text : kTexts) env->DoString(text, "chunk");
    } catch (const std::exception&) {
        Logger::LogWarning("未找到到Framework/Localization/Localization_Config.lua 或 Game/Languages/Languages.lua文件");
        return;
    }
    detail::LuaValue config = detail::ReadGlobal(env, "Localization_Config", 2);
    detail::LuaValue sources = detail::ReadGlobal(env, "Languages_Config", 1);
    if (!config.isTable() || !sources.isTable()) return;

    for (const auto& [name, cultureTable] : config.pairs) {
        if (!name.isText()) continue;
        std::vector<std::string> cultures;
        for (const auto& [k, culture] : cultureTable.pairs)
            if (culture.isText()) cultures.push_back(culture.text);
        const detail::LuaValue& source = sources.Field(name.text);
        if (!source.isText() || source.text.empty()) continue;
        auto lua = std::make_shared<LanguageLua>(source.text, name.text);
        lua->Register();
        CurrentSources[name.text] = lua;
        AddLanguage(name.text, cultures);
    }
    for (const auto& s : std::list<std::shared_ptr<LocalizationSource>>(LocalizationSource::Instances())) s->Clear();
    ChooseCurrentLanguage();
    UpdateTranslations(true);
}

void Localization::ChooseCurrentLanguage() {
    if (currentLanguage.empty() && SaveLanguage)
        currentLanguage = engine::PlayerPrefs::GetString(kCurrentLanguageKey, "");
    if (currentLanguage.empty()) currentLanguage = FindLanguageName(engine::Application::systemLanguage());
    if (currentLanguage.empty()) currentLanguage = defaultLanguage;
    if (SaveLanguage) engine::PlayerPrefs::SetString(kCurrentLanguageKey, currentLanguage);
    WarnWhenWithoutTexts();
}

void Localization::WarnWhenWithoutTexts() const {
    if (languages.empty() || LanguageExists(currentLanguage)) return;
    Logger::LogWarning("Localization: language \"{0}\" has no texts; the texts of \"{1}\" serve",
                       {currentLanguage, defaultLanguage});
}

void Localization::SetCurrentLanguage(const std::string& newLanguage) {
    if (newLanguage == currentLanguage) return;
    currentLanguage = newLanguage;
    if (SaveLanguage) engine::PlayerPrefs::SetString(kCurrentLanguageKey, currentLanguage);
    WarnWhenWithoutTexts();
    UpdateTranslations(true);
}

void Localization::SetDefaultLanguage(const std::string& value) {
    if (value != defaultLanguage) defaultLanguage = value;
}

void Localization::ClearSave() { engine::PlayerPrefs::DeleteKey(kCurrentLanguageKey); }

bool Localization::LanguageExists(const std::string& languageName) const {
    std::shared_ptr<Language> l;
    return TryGetLanguage(languageName, l);
}

bool Localization::TryGetLanguage(const std::string& languageName, std::shared_ptr<Language>& language) const {
    for (auto it = languages.rbegin(); it != languages.rend(); ++it)
        if (*it && (*it)->Name == languageName) {
            language = *it;
            return true;
        }
    language.reset();
    return false;
}

std::shared_ptr<Language> Localization::AddLanguage(const std::string& languageName, const std::vector<std::string>& cultures) {
    std::shared_ptr<Language> l;
    if (!TryGetLanguage(languageName, l)) {
        l = std::make_shared<Language>(languageName);
        languages.push_back(l);
    }
    l->Cultures = cultures;
    return l;
}

std::string Localization::FindLanguageName(const std::string& name) const {
    for (auto it = languages.rbegin(); it != languages.rend(); ++it) {
        const auto& l = *it;
        if (!l) continue;
        if (l->Name == name) return l->Name;
        for (auto c = l->Cultures.rbegin(); c != l->Cultures.rend(); ++c)
            if (*c == name) return l->Name;
    }
    return {};
}

std::shared_ptr<Translation> Localization::GetTranslation(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = CurrentTranslations.find(name);
    return it == CurrentTranslations.end() ? nullptr : it->second;
}

std::optional<std::string> Localization::GetTranslationText(const std::string& name, const std::optional<std::string>& fallback,
                                                            const std::vector<FormatArg>& args) {
    std::shared_ptr<Translation> t = GetTranslation(name);
    if (!t) {
        Logger::LogWarning("未找到到<" + name + ">对应的多语言配置");
        return name;
    }
    if (!t->Data) return fallback;
    std::string text = Translation::FormatText(t->Data, args);
    if (text.empty()) return fallback;
    return text;
}

std::shared_ptr<Translation> Localization::RegisterTranslation(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = CurrentTranslations.find(name); it != CurrentTranslations.end() && it->second) return it->second;
    std::shared_ptr<Translation> t;
    if (auto it = tempTranslations.find(name); it != tempTranslations.end() && it->second) {
        t = it->second;
        tempTranslations.erase(it);
    } else {
        t = std::make_shared<Translation>(name);
    }
    CurrentTranslations[name] = t;
    return t;
}

void Localization::UpdateTranslations(bool forceUpdate) {
    if (!pendingUpdates && !forceUpdate) return;
    pendingUpdates = false;
    const unsigned generation = reloadGeneration_;
    tempTranslations.clear();
    for (auto& [key, t] : CurrentTranslations) {
        if (!t) continue;
        t->Clear();
        tempTranslations[key] = t;
    }
    CurrentLanguages.clear();
    CurrentTranslations.clear();
    for (const auto& l : languages)
        if (l && !l->Name.empty() && !CurrentLanguages.count(l->Name)) CurrentLanguages[l->Name] = l;
    // A snapshot: compiling raises change events, whose subscribers may reload and so empty the registry.
    const std::list<std::shared_ptr<LocalizationSource>> sources = LocalizationSource::Instances();
    for (const auto& s : sources) {
        s->Compile(currentLanguage, defaultLanguage);
        // A reload inside has already rebuilt from its new sources and told everyone.
        if (generation != reloadGeneration_) return;
    }
    RaiseChanged();
}

void Localization::RaiseChanged() {
    OnLocalizationChanged.Invoke();
}

}  // namespace Localization
