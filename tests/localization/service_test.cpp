// The localization service driven from Lua: language choice and its preference, gap filling from
// the default language, the change event, restarts of the Lua host and bad language data.
#include <algorithm>

#include "localization/LocalizationSource.h"
#include "tests/localization/LocTest.h"

namespace {

using loctest::LocTest;
using Localization::LanguageLua;
using Localization::LocalizationSource;
constexpr const char* kKey = "Localization.CurrentLanguage";

// Whether language a's source comes after language b's in the registry (Lua's pairs order of the
// configuration, which differs from state to state).
bool CompiledAfter(const std::string& a, const std::string& b) {
    int pa = -1, pb = -1, i = 0;
    for (auto& s : LocalizationSource::Instances()) {
        const std::string& l = static_cast<LanguageLua&>(*s).Language;
        if (l == a) pa = i;
        if (l == b) pb = i;
        ++i;
    }
    return pa > pb;
}

TEST_F(LocTest, LanguageChoiceAndItsPreference) {
    struct Case {
        const char* name;
        const char* saved;   // preference before the run, null for none
        const char* device;  // the engine's system language
        bool save;
        const char* current;
        const char* savedAfter;  // null: no preference
        const char* hello;
    };
    const Case cases[] = {
        {"device language by name", nullptr, "French", true, "French", "French", "Bonjour"},
        {"device language by culture", nullptr, "fr-CA", true, "French", "French", "Bonjour"},
        {"profile named apart from its language", nullptr, "de", true, "German", "German", "Hallo"},
        {"unknown device language", nullptr, "Japanese", true, "English", "English", "Hello"},
        {"saved choice wins", "German", "French", true, "German", "German", "Hallo"},
        {"saved choice no longer configured", "Elvish", "French", true, "Elvish", "Elvish", "Hello"},
        {"configured without texts", "Klingon", "French", true, "Klingon", "Klingon", "Hello"},
        {"not saving: preference neither read nor written", "German", "French", false, "French", "German", "Bonjour"},
        {"not saving, no preference", nullptr, "Japanese", false, "English", nullptr, "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::ScopedEngine run;
        engine::testing::LogCapture runLog;
        engine::Application::SetSystemLanguage(c.device);
        if (c.saved) engine::PlayerPrefs::SetString(kKey, c.saved);
        Use("game");
        Run(std::string("L.SaveLanguage = ") + (c.save ? "true" : "false") + " L:Reload()");
        EXPECT_EQ(Text("L.CurrentLanguage"), c.current);
        EXPECT_EQ(Text("L:GetTranslationText('hello')"), c.hello);
        EXPECT_EQ(engine::PlayerPrefs::HasKey(kKey), c.savedAfter != nullptr);
        if (c.savedAfter) { EXPECT_EQ(engine::PlayerPrefs::GetString(kKey), c.savedAfter); }
        // A language without texts is said once; the default serves.
        bool withoutTexts = std::string(c.current) == "Elvish" || std::string(c.current) == "Klingon";
        EXPECT_EQ(runLog.count(engine::LogType::Warning, "has no texts"), withoutTexts ? 1 : 0);
        // Later reloads keep the choice, whatever the device says now.
        engine::Application::SetSystemLanguage("English");
        Run("L:Reload()");
        EXPECT_EQ(Text("L.CurrentLanguage"), c.current);
        LuaScriptSource::Set(nullptr);
    }
}

TEST_F(LocTest, EveryBoundaryMemberIsReachableUnderItsName) {
    Use("game");
    Run("L:Reload()");
    const char* members[] = {"Reload", "InitEnv", "GetLuaEnv", "RegisterTranslation", "ClearSave", "SetCurrentLanguage",
                             "LanguageExists", "TryGetLanguage", "AddLanguage", "GetTranslation", "GetTranslationText",
                             "UpdateTranslations", "DelayUpdateTranslations", "DefaultLanguage", "CurrentLanguage",
                             "CurrentSources", "CurrentLanguages", "CurrentTranslations", "SaveLanguage", "Languages",
                             "CurrentSaveLanguage", "OnLocalizationChanged"};
    for (const char* m : members) EXPECT_TRUE(Get<bool>(std::string("L.") + m + " ~= nil")) << m;
    EXPECT_TRUE(Get<bool>("CS.Localization.Localization.Instance == L"));
    EXPECT_TRUE(Get<bool>("L:GetLuaEnv() ~= nil"));
    Run("L:InitEnv()");
    // Read-only members refuse writes; a near miss of a name is a missing member.
    for (const char* ro : {"Languages", "CurrentSaveLanguage"}) EXPECT_NE(Fails(std::string("L.") + ro + " = nil").find("read-only"), std::string::npos);
    EXPECT_NE(Fails("L:Relaod()").find("no member"), std::string::npos);
    Run("t = CS.Engine.GameObject('Label') t:AddComponent(typeof(CS.Engine.UI.Text)) lt = t:AddComponent(typeof(CS.Localization.LocalizedText))");
    EXPECT_TRUE(Get<bool>("lt.UpdateTranslation ~= nil and lt.TranslationArgs ~= nil"));
}

TEST_F(LocTest, ClearSaveAndCultureLookup) {
    Use("game");
    Run("L:Reload()");
    EXPECT_EQ(engine::PlayerPrefs::GetString(kKey), "English");
    Run("L:ClearSave()");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey));
    EXPECT_TRUE(Get<bool>("L:LanguageExists('German')"));
    EXPECT_FALSE(Get<bool>("L:LanguageExists('german')"));
    EXPECT_FALSE(Get<bool>("L:LanguageExists('Klingon')"));  // configured, but no texts
    Run("ok, lang = L:TryGetLanguage('French') cultures = lang.Cultures");
    EXPECT_TRUE(Lua().GetGlobal<bool>("ok"));
    EXPECT_EQ(Lua().GetGlobal<std::vector<std::string>>("cultures"), (std::vector<std::string>{"fr", "fr-FR", "fr-CA"}));
    Run("ok2, lang2 = L:TryGetLanguage('Elvish')");
    EXPECT_FALSE(Lua().GetGlobal<bool>("ok2"));
    EXPECT_EQ(Lua().GlobalType("lang2"), 0);  // nil
    // AddLanguage replaces the cultures of a known language and appends a new one.
    Run("L:AddLanguage('French', {'fr-BE'}) L:AddLanguage('Elvish', {'sjn'}) n = #L.Languages");
    EXPECT_EQ(Service().FindLanguageName("fr-BE"), "French");
    EXPECT_EQ(Service().FindLanguageName("fr-CA"), "");
    EXPECT_EQ(Service().FindLanguageName("sjn"), "Elvish");
    EXPECT_EQ(Get<int>("n"), 4);
    Run("L.DefaultLanguage = 'German'");
    EXPECT_EQ(Text("L.DefaultLanguage"), "German");
    EXPECT_EQ(Text("L:GetTranslationText('only_default', 'fb')"), "Only in English");  // nothing rebuilt yet
    EXPECT_TRUE(Get<bool>("L.CurrentSaveLanguage"));
}

TEST_F(LocTest, CurrentLanguageFillsGapsFromTheDefault) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    Run("L:Reload()");
    struct Case { const char* expr; const char* expected; };
    const Case cases[] = {
        {"L:GetTranslationText('hello')", "Bonjour"},
        {"L:GetTranslationText('only_default')", "Only in English"},     // default fills the gap
        {"L:GetTranslationText('only_third', 'fallback')", "fallback"},  // a third language's text is not chosen
        {"L:GetTranslationText('empty', 'fallback')", "fallback"},       // empty chosen text
        {"L:GetTranslationText('missing', 'fallback')", "missing"},      // no record: the key itself
        {"L:GetTranslationText('greet', nil, 'Ada')", "Bonjour, Ada !"},
        {"L:GetTranslationText('greet')", "Bonjour, {0} !"},             // no arguments: as written
        {"L:GetTranslationText('score', nil, 3, 7)", "3 sur 7"},
        {"L:GetTranslationText('braces', nil, 'x')", "«x»"},
        {"CS.Localization.Translation.FormatText(nil, 'x')", ""},
        {"CS.Localization.Translation.FormatText('no holes', 'x')", "no holes"},
        {"CS.Localization.Translation.FormatText('{{{0}}}', 'x')", "{x}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.expr), c.expected) << c.expr;
    EXPECT_EQ(log.count(engine::LogType::Warning, "未找到到<missing>对应的多语言配置"), 1);
    Run("__result = L:GetTranslationText('only_third')");
    EXPECT_EQ(Lua().GlobalType("__result"), 0);  // no fallback: nil

    // Records: the chosen text, where it came from, and every language's entries.
    Run("t = L:GetTranslation('hello')");
    EXPECT_EQ(Text("t.Data"), "Bonjour");
    EXPECT_TRUE(Get<bool>("t.Primary"));
    EXPECT_FALSE(Get<bool>("L:GetTranslation('only_default').Primary"));
    Run("third = L:GetTranslation('only_third')");
    EXPECT_EQ(Get<int>("third:LanguageCount('German')"), CompiledAfter("German", "French") ? 2 : 1);
    Run("__result = third.Data");
    EXPECT_EQ(Lua().GlobalType("__result"), 0);
    Run("nothing = L:GetTranslation('')");
    EXPECT_EQ(Lua().GlobalType("nothing"), 0);
}

TEST_F(LocTest, TooFewFormatArgumentsRaiseToTheScript) {
    engine::Application::SetSystemLanguage("English");
    Use("game");
    Run("L:Reload()");
    EXPECT_NE(Fails("L:GetTranslationText('score', nil, 1)").find("{0} of {1}"), std::string::npos);
    EXPECT_NE(Fails("CS.Localization.Translation.FormatText('{0', 1)").find("not a composite format"), std::string::npos);
}

// The first rebuild after a reload compiles the current language's source inside itself: the
// event comes twice, and that source's texts (and those of every source after it) are entered twice.
TEST_F(LocTest, NestedRebuildAfterReload) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    CountChanges();
    Run("L:Reload()");
    EXPECT_EQ(Changes(), 2);

    ASSERT_EQ(LocalizationSource::Instances().size(), 3u);
    bool englishAfterFrench = CompiledAfter("English", "French");
    EXPECT_EQ(Get<int>("L:GetTranslation('hello'):LanguageCount('French')"), 2);
    EXPECT_EQ(Get<int>("L:GetTranslation('hello'):LanguageCount('English')"), englishAfterFrench ? 2 : 1);
    EXPECT_EQ(Text("L:GetTranslation('hello').Data"), "Bonjour");
    EXPECT_EQ(Text("L:GetTranslation('only_default').Data"), "Only in English");

    // Rebuilds that find every table loaded compile each source once and raise once.
    Run("changes = 0 L.CurrentLanguage = 'French'");
    EXPECT_EQ(Changes(), 0);
    Run("L:SetCurrentLanguage('German')");
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Get<int>("L:GetTranslation('hello'):LanguageCount('French')"), 1);
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Hallo");
    EXPECT_EQ(Text("L:GetTranslationText('only_third')"), "Nur auf Deutsch");
    EXPECT_EQ(engine::PlayerPrefs::GetString(kKey), "German");

    Run("changes = 0 L:DelayUpdateTranslations() L:UpdateTranslations(false) L:UpdateTranslations(false)");
    EXPECT_EQ(Changes(), 1);
    Run("changes = 0 L:UpdateTranslations()");  // an omitted flag is false: nothing pending
    EXPECT_EQ(Changes(), 0);
    Run("L:UpdateTranslations(true)");
    EXPECT_EQ(Changes(), 1);

    // A record keeps its identity across rebuilds while its key exists.
    Run("before = L:GetTranslation('hello') L.CurrentLanguage = 'English' same = before == L:GetTranslation('hello')");
    EXPECT_TRUE(Lua().GetGlobal<bool>("same"));
    EXPECT_EQ(Text("before.Data"), "Hello");

    // Removing the handler stops the count.
    Run("changes = 0 h = function() changes = changes + 10 end L:OnLocalizationChanged('+', h) L:OnLocalizationChanged('-', h) L.CurrentLanguage = 'French'");
    EXPECT_EQ(Changes(), 1);
}

TEST_F(LocTest, SubscribersThatReloadOrFail) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    Run("L:Reload()");
    // One subscriber reloads from inside the event (once), one raises, one counts: all run, the
    // rebuild completes and the data is whole afterwards.
    Run(R"(
        reloads = 0
        L:OnLocalizationChanged('+', function()
            if reloads == 0 then reloads = 1 L:Reload() end
        end)
        L:OnLocalizationChanged('+', function() error('handler broke') end)
        CountAfter = 0
        L:OnLocalizationChanged('+', function() CountAfter = CountAfter + 1 end)
        L:Reload()
    )");
    // The first event came from the rebuild nested in the reload's own, while that one walked the
    // registry which the subscriber's reload emptied.
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Bonjour");
    Run("L.CurrentLanguage = 'German'");
    EXPECT_EQ(Get<int>("reloads"), 1);
    EXPECT_GE(Get<int>("CountAfter"), 1);
    EXPECT_GE(log.count(engine::LogType::Error, "handler broke"), 1);
    EXPECT_EQ(Text("L.CurrentLanguage"), "German");
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Hallo");
    EXPECT_EQ(Text("L:GetTranslationText('only_default')"), "Only in English");
    EXPECT_EQ(LocalizationSource::Instances().size(), 3u);
}

// After the Lua host rebuilds its environment the service works on the new one.
TEST_F(LocTest, HostRestart) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    Run("L:Reload()");
    // A handler of the closed environment stays subscribed; the events after the restart pass it by.
    Run("L:OnLocalizationChanged('+', function() error('the closed state ran') end)");
    XLuaManager::Instance()->StartHotfix();
    XLuaManager::Instance()->Restart();
    Run("L = CS.Localization.Localization.Instance");
    CountChanges();
    Run("L:Reload()");
    EXPECT_EQ(Changes(), 2);  // the chosen language is kept; its module loads inside the first rebuild
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Bonjour");
    Run("L.CurrentLanguage = 'German'");
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Hallo");
    // The script side asks for the restart: it runs next frame, and the service follows again.
    Run("CS.XLuaManager.Instance:StartHotfix() CS.XLuaManager.Instance:Restart()");
    eng.Frames(1);
    Run("L = CS.Localization.Localization.Instance L:Reload()");
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Hallo");
    EXPECT_TRUE(log.messages(engine::LogType::Error).empty()) << log.messages(engine::LogType::Error).front();
}

TEST_F(LocTest, BadProfilesLeaveTheDefaultServing) {
    struct Case {
        const char* language;
        const char* warning;  // the one clear line
        const char* hello;
        const char* bye;
        int changes;          // events of the first rebuild after Reload
    };
    const Case cases[] = {
        {"Missing", "未找到Game.Profiles.NoSuchProfile.lua 文件,请检查配置 错误:", "Hello", "Goodbye", 1},
        {"Broken", "未找到Game.Profiles.Broken.lua 文件,请检查配置 错误:", "Hello", "Goodbye", 1},
        {"NotTable", "Game.Profiles.NotTable gives number, not a table of texts", "Hello", "Goodbye", 1},
        {"Empty", nullptr, "Hello", "Goodbye", 1},
        {"Mixed", "Game.Profiles.Mixed: entry [\"bye\"] = number skipped", "Salut", "Goodbye", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine::testing::ScopedEngine run;
        engine::testing::LogCapture runLog;
        engine::PlayerPrefs::SetString(kKey, c.language);
        Use("broken");
        CountChanges();
        Run("L:Reload()");
        EXPECT_EQ(Changes(), c.changes);
        EXPECT_EQ(Text("L.CurrentLanguage"), c.language);
        EXPECT_EQ(Text("L:GetTranslationText('hello')"), c.hello);
        EXPECT_EQ(Text("L:GetTranslationText('bye')"), c.bye);
        if (c.warning) { EXPECT_EQ(runLog.count(engine::LogType::Warning, c.warning), 1) << c.warning; }
        // Later rebuilds: a module that fails is tried (and reported) again; a non-table is said once.
        Run("changes = 0 L:UpdateTranslations(true)");
        EXPECT_EQ(Changes(), 1);
        if (c.warning) {
            bool failsToLoad = std::string(c.language) == "Missing" || std::string(c.language) == "Broken";
            EXPECT_EQ(runLog.count(engine::LogType::Warning, c.warning), failsToLoad ? 2 : 1);
        }
        for (const auto& e : runLog.messages(engine::LogType::Error))
            if (e.find("MapAssetPath failed") == std::string::npos) ADD_FAILURE() << e;  // the host's own line
        LuaScriptSource::Set(nullptr);
    }
}

TEST_F(LocTest, MissingConfigurationLeavesTheServiceEmpty) {
    Use("noconfig");
    CountChanges();
    Run("L:Reload()");
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(log.count(engine::LogType::Warning,
                        "未找到到Framework/Localization/Localization_Config.lua 或 Game/Languages/Languages.lua文件"), 1);
    EXPECT_EQ(Text("L:GetTranslationText('hello', 'fb')"), "hello");
    EXPECT_EQ(Get<int>("#L.Languages"), 0);
    // Replaceable maps: a script may put its own records in.
    Run("local m = L.CurrentTranslations m.hello = L:RegisterTranslation('x') L.CurrentTranslations = m");
    ASSERT_EQ(Service().CurrentTranslations.size(), 1u);
    EXPECT_EQ(Service().CurrentTranslations.at("hello")->Name(), "x");
}

}  // namespace
