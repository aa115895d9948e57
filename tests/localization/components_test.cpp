// Localized text components on the engine's UI text: authored keys and fallbacks, refresh on every
// change, disabled components, arguments from scripts, failing refreshes and quitting.
#include "engine/Serialization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextLabel.h"
#include "localization/LocalizedText.h"
#include "tests/localization/LocTest.h"

namespace {

using loctest::LocTest;
using Localization::LocalizedText;

class LocalizedTextTest : public LocTest {
protected:
    // A text object as a scene authors it: the text, then its localized component.
    engine::GameObject* Make(const std::string& name, const std::string& key, const std::string& authored,
                             const std::string& fallback = "", const std::vector<std::string>& args = {}) {
        nlohmann::json fields = {{"translationName", key}};
        if (!fallback.empty()) fields["fallbackText"] = fallback;
        if (!args.empty()) fields["translationArgs"] = args;
        nlohmann::json data = {{"name", name},
                               {"components", {{{"type", "RectTransform"}},
                                               {{"type", "Text"}, {"fields", {{"text", authored}}}},
                                               {{"type", "LocalizedText"}, {"fields", fields}}}}};
        std::string error;
        engine::GameObject* go = engine::InstantiateFromJson(data, nullptr, &error);
        EXPECT_TRUE(go) << error;
        return go;
    }
    static std::string Shown(engine::GameObject* go) { return go->GetComponent<engine::Text>()->text(); }
};

TEST_F(LocalizedTextTest, RefreshesOnEveryChange) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    auto* hello = Make("Hello", "hello", "Authored hello");
    auto* gap = Make("Gap", "only_third", "Authored third");
    auto* fallback = Make("Fallback", "only_third", "Authored", "Fallback text");
    auto* empty = Make("Empty", "empty", "Authored empty");
    auto* greet = Make("Greet", "greet", "Authored greet", "", {"Ada"});
    // Before any reload nothing is translated: authored texts stay (they are the fallbacks).
    EXPECT_EQ(Shown(hello), "Authored hello");
    EXPECT_EQ(hello->GetComponent<LocalizedText>()->FallbackText(), "Authored hello");
    EXPECT_EQ(Shown(fallback), "Fallback text");

    Run("L:Reload()");
    EXPECT_EQ(Shown(hello), "Bonjour");
    EXPECT_EQ(Shown(gap), "Authored third");  // no chosen text: the fallback (the authored text)
    EXPECT_EQ(Shown(fallback), "Fallback text");
    EXPECT_EQ(Shown(empty), "");              // an empty chosen text is written as empty...
    EXPECT_EQ(Text("L:GetTranslationText('empty', 'fb')"), "fb");  // ...where the service answers the fallback
    EXPECT_EQ(Shown(greet), "Bonjour, Ada !");

    // A switch refreshes enabled components; a disabled one catches up when enabled again.
    greet->GetComponent<LocalizedText>()->set_enabled(false);
    Run("L.CurrentLanguage = 'German'");
    EXPECT_EQ(Shown(hello), "Hallo");
    EXPECT_EQ(Shown(gap), "Nur auf Deutsch");
    EXPECT_EQ(Shown(greet), "Bonjour, Ada !");
    greet->GetComponent<LocalizedText>()->set_enabled(true);
    EXPECT_EQ(Shown(greet), "Hello, Ada!");  // German has no greeting: the default's

    // Scripts reach the component: new arguments rewrite at once; UpdateTranslation writes a record.
    Run(R"(
        greet = CS.Engine.GameObject.Find('Greet'):GetComponent('LocalizedText')
        greet.TranslationArgs = {'Bo'}
        args = greet.TranslationArgs
    )");
    EXPECT_EQ(Shown(greet), "Hello, Bo!");
    EXPECT_EQ(Lua().GetGlobal<std::vector<std::string>>("args"), std::vector<std::string>{"Bo"});
    Run("greet:UpdateTranslation(L:GetTranslation('hello'))");
    EXPECT_EQ(Shown(greet), "Hallo");
    Run("greet:UpdateTranslation(nil)");
    EXPECT_EQ(Shown(greet), "Authored greet");
    hello->GetComponent<LocalizedText>()->SetFallbackText("New fallback");
    EXPECT_EQ(Shown(hello), "Hallo");
}

TEST_F(LocalizedTextTest, AFailingRefreshDoesNotStopTheOthers) {
    Use("game");
    Run("L:Reload()");
    auto* bad = Make("Bad", "score", "Authored", "", {"1"});  // "{0} of {1}" with one argument
    auto* good = Make("Good", "hello", "Authored");
    EXPECT_EQ(Shown(good), "Hello");
    log.clear();
    Run("L.CurrentLanguage = 'French'");
    EXPECT_EQ(Shown(good), "Bonjour");
    EXPECT_EQ(log.count(engine::LogType::Error, "refresh failed"), 1);
    EXPECT_EQ(Shown(bad), "Authored");
    // Called by a script, the same refresh raises to the script.
    Run("bad = CS.Engine.GameObject.Find('Bad'):GetComponent('LocalizedText')");
    EXPECT_NE(Fails("bad:UpdateTranslation(L:GetTranslation('score'))").find("{0} sur {1}"), std::string::npos);
    EXPECT_NE(Fails("bad.TranslationArgs = {'1'}").find("not a composite format"), std::string::npos);
}

TEST_F(LocalizedTextTest, QuitDoesNotBringTheServiceBack) {
    Use("game");
    Run("L:Reload()");
    auto* hello = Make("Hello", "hello", "Authored");
    EXPECT_EQ(Shown(hello), "Hello");
    eng.engine().DeliverQuit();
    EXPECT_EQ(Text("L:GetTranslationText('hello')"), "Hello");  // the scripts' quit calls still have their texts
    eng.Frames(1);
    EXPECT_EQ(Localization::Localization::Existing(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Localization"), nullptr);
    EXPECT_TRUE(Localization::LocalizationSource::Instances().empty());
    hello->GetComponent<LocalizedText>()->set_enabled(false);
    engine::Object::Destroy(hello);
    eng.Frames(1);
    EXPECT_EQ(engine::GameObject::Find("Localization"), nullptr);
}

}  // namespace

namespace {

TEST_F(LocTest, RichTextFollowsAndRelaysOutOnEveryRefresh) {
    engine::Application::SetSystemLanguage("French");
    Use("game");
    auto make = [](const std::string& name, const std::string& key, const std::string& authored) {
        nlohmann::json data = {{"name", name},
                               {"components", {{{"type", "RectTransform"}},
                                               {{"type", "RichTextLabel"}, {"fields", {{"text", authored}}}},
                                               {{"type", "ContentSizeFitter"}, {"fields", {{"horizontalFit", 2}}}},
                                               {{"type", "LocalizedTMP"}, {"fields", {{"translationName", key}}}}}}};
        std::string error;
        engine::GameObject* go = engine::InstantiateFromJson(data, nullptr, &error);
        EXPECT_TRUE(go) << error;
        return go;
    };
    auto width = [](engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->sizeDelta().x; };
    auto preferred = [](engine::GameObject* go) { return go->GetComponent<engine::RichTextLabel>()->preferredWidth(); };
    engine::GameObject* hello = make("Hello", "hello", "Hi");
    engine::GameObject* none = make("None", "only_third", "");
    Run("L:Reload()");
    EXPECT_EQ(hello->GetComponent<engine::RichTextLabel>()->text(), "Bonjour");
    EXPECT_GT(width(hello), 0);
    EXPECT_EQ(width(hello), preferred(hello));  // laid out at once, no canvas update in between
    Run("L.CurrentLanguage = 'English'");
    EXPECT_EQ(hello->GetComponent<engine::RichTextLabel>()->text(), "Hello");
    EXPECT_EQ(width(hello), preferred(hello));
    // Nothing to write (no chosen text, no fallback): the layout still runs.
    none->GetComponent<engine::RectTransform>()->set_sizeDelta({999, 10});
    none->GetComponent<Localization::LocalizedTMP>()->UpdateLocalization();
    EXPECT_EQ(none->GetComponent<engine::RichTextLabel>()->text(), "");
    EXPECT_EQ(width(none), preferred(none));
    none->GetComponent<Localization::LocalizedTMP>()->SetTranslationArgs({"x"});
    EXPECT_EQ(none->GetComponent<Localization::LocalizedTMP>()->TranslationArgs(), std::vector<std::string>{"x"});
}

}  // namespace
