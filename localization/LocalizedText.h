#pragma once
// Components that keep a UI text in the current language: each holds a text key and a fallback
// text, and writes the key's chosen text, formatted with its arguments, into the text component
// beside it whenever it is enabled and on every OnLocalizationChanged. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class Text;
class RichTextLabel;
}

namespace Localization {

class Translation;

class ILocalizationHandler {
public:
    virtual ~ILocalizationHandler() = default;
    virtual void UpdateLocalization() = 0;
};

class LocalizedBehaviour : public engine::MonoBehaviour, public ILocalizationHandler {
    GLYPH_OBJECT(LocalizedBehaviour, engine::MonoBehaviour)
public:
    std::string translationName;  // the text key
    std::string fallbackText;     // shown when the key has no chosen text

    // Refreshes from the key's current record.
    void UpdateLocalization() override;
    // Writes the record's text (or the fallback) into the text component.
    virtual void UpdateTranslation(const std::shared_ptr<Translation>& translation) = 0;

    const std::string& FallbackText() const { return fallbackText; }
    void SetFallbackText(const std::string& value);  // a new value refreshes

    // Authored fields "translationName" and "fallbackText".
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // What both text kinds share: the authored text becomes the fallback when none was authored;
    // a record's chosen text is written formatted with args, else a non-empty fallback.
    void TakeFallbackFrom(engine::Text* text);
    void WriteTranslation(engine::Text* text, const std::shared_ptr<Translation>& translation,
                          const std::vector<std::string>& args);
    static void ReadArgs(const nlohmann::json& fields, std::vector<std::string>& args);

private:
    int subscription_ = 0;
};

// The localized text component over the text component it writes into (TextComponent is
// engine::Text or one derived from it): finds it on its object, takes its authored text as the
// fallback when it wakes, and writes the chosen text formatted with the arguments.
template <class TextComponent>
class LocalizedTextComponent : public LocalizedBehaviour {
public:
    TextComponent* text() const;
    const std::vector<std::string>& TranslationArgs() const { return translationArgs; }
    void SetTranslationArgs(const std::vector<std::string>& args);  // refreshes
    void UpdateTranslation(const std::shared_ptr<Translation>& translation) override;

    // Authored fields of the base and "translationArgs".
    void Deserialize(const nlohmann::json& fields, engine::SerializationContext& ctx) override;

protected:
    void Awake() override;
    TextComponent* FindText();

private:
    engine::Handle<TextComponent> text_;
    std::vector<std::string> translationArgs;
};

// On the engine's UI text.
class LocalizedText : public LocalizedTextComponent<engine::Text> {
    GLYPH_OBJECT(LocalizedText, LocalizedTextComponent<engine::Text>)
};

// On the rich text package's UI text; every refresh also lays out its own rectangle at once, so
// layouts that follow the text's size do too.
class LocalizedTMP : public LocalizedTextComponent<engine::RichTextLabel> {
    GLYPH_OBJECT(LocalizedTMP, LocalizedTextComponent<engine::RichTextLabel>)
public:
    void UpdateTranslation(const std::shared_ptr<Translation>& translation) override;
};

}  // namespace Localization
