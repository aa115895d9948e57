/*
 * Shows the chosen text of a key in the text component on the same object. Awake takes the
 * authored text as fallback, OnEnable subscribes to language changes and refreshes, and OnDisable
 * unsubscribes. A refresh looks up the record and passes it to UpdateTranslation, which ends in
 * WriteTranslation.
 */
#include "localization/LocalizedText.h"

#include "core/Logger.h"
#include "engine/Serialization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextLabel.h"
#include "localization/Localization.h"

namespace Localization {

// The record is looked up again on each refresh, not kept, as a rebuild may replace it. An unknown
// key passes null, which UpdateTranslation must accept.
void LocalizedBehaviour::UpdateLocalization() {
    UpdateTranslation(Localization::Instance()->GetTranslation(translationName));
}

void LocalizedBehaviour::SetFallbackText(const std::string& value) {
    if (value == fallbackText) return;
    fallbackText = value;
    UpdateLocalization();
}

// A missing field or one that is not a string keeps its present value. Nothing is refreshed here;
// that waits for Awake or OnEnable.
void LocalizedBehaviour::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    if (auto it = f.find("translationName"); it != f.end() && it->is_string()) translationName = it->get<std::string>();
    if (auto it = f.find("fallbackText"); it != f.end() && it->is_string()) fallbackText = it->get<std::string>();
}

void LocalizedBehaviour::OnEnable() {
    Localization* service = Localization::Instance();
    // Drops a subscription left from an earlier enable, so the component is not refreshed twice
    // per change.
    if (subscription_) service->OnLocalizationChanged.Remove(subscription_);
    // A refresh that fails is one error line: the other subscribers of the change still run.
    subscription_ = service->OnLocalizationChanged.Add([h = engine::Handle<LocalizedBehaviour>(this)] {
        // The handler holds a handle instead of the raw pointer, so it does nothing once the
        // component is gone.
        LocalizedBehaviour* self = h.get();
        if (!self) return;
        try {
            self->UpdateLocalization();
        } catch (const std::exception& e) {
            Logger::LogError("{0} \"{1}\": refresh failed: {2}",
                             {std::string(self->TypeName()), self->translationName, std::string(e.what())});
        }
    }, this);
    // The event reports later changes only, so a language change missed while disabled is caught
    // up here.
    try {
        UpdateLocalization();
    } catch (const std::exception& e) {
        Logger::LogError("{0} \"{1}\": refresh failed: {2}", {std::string(TypeName()), translationName, std::string(e.what())});
    }
}

void LocalizedBehaviour::OnDisable() {
    // Never brings the service back: at quit it is gone before the components are disabled.
    if (Localization* service = Localization::Existing()) service->OnLocalizationChanged.Remove(subscription_);
    // Zero means not subscribed, which OnEnable tests.
    subscription_ = 0;
}

void LocalizedBehaviour::TakeFallbackFrom(engine::Text* text) {
    // The authored text must be read before a translation is written over it. SetFallbackText
    // refreshes at once, so the translated text can already appear during Awake.
    if (fallbackText.empty() && text) SetFallbackText(text->text());
}

void LocalizedBehaviour::WriteTranslation(engine::Text* text, const std::shared_ptr<Translation>& translation,
                                          const std::vector<std::string>& args) {
    if (!text) return;  // the object must carry its text; without one there is nothing to write
    // A record may exist without Data, for example when only languages other than the primary and
    // secondary gave a text. Then the fallback is used, and with an empty fallback the component
    // keeps its text.
    if (translation && translation->Data) {
        text->set_text(Translation::FormatText(translation->Data, std::vector<FormatArg>(args.begin(), args.end())));
    } else if (!fallbackText.empty()) {
        text->set_text(fallbackText);
    }
}

void LocalizedBehaviour::ReadArgs(const nlohmann::json& f, std::vector<std::string>& args) {
    auto it = f.find("translationArgs");
    if (it == f.end() || !it->is_array()) return;
    // An authored array replaces the old arguments, and items that are not strings are dropped,
    // which moves later ones forward: ["a", 5, "b"] gives "a" and "b".
    args.clear();
    for (const auto& a : *it)
        if (a.is_string()) args.push_back(a.get<std::string>());
}

template <class TextComponent>
TextComponent* LocalizedTextComponent<TextComponent>::FindText() {
    if (!text_) text_ = engine::Handle<TextComponent>(GetComponent<TextComponent>());
    return text_.get();
}

template <class TextComponent>
TextComponent* LocalizedTextComponent<TextComponent>::text() const {
    return text_ ? text_.get() : GetComponent<TextComponent>();
}

template <class TextComponent>
void LocalizedTextComponent<TextComponent>::Awake() {
    TakeFallbackFrom(FindText());
}

template <class TextComponent>
void LocalizedTextComponent<TextComponent>::SetTranslationArgs(const std::vector<std::string>& args) {
    // Stored before the refresh, because UpdateTranslation formats with the member.
    translationArgs = args;
    UpdateLocalization();
}

template <class TextComponent>
void LocalizedTextComponent<TextComponent>::UpdateTranslation(const std::shared_ptr<Translation>& translation) {
    WriteTranslation(FindText(), translation, translationArgs);
}

template <class TextComponent>
void LocalizedTextComponent<TextComponent>::Deserialize(const nlohmann::json& f, engine::SerializationContext& ctx) {
    LocalizedBehaviour::Deserialize(f, ctx);
    ReadArgs(f, translationArgs);
}

// The template members are defined in this file, so the text types used elsewhere are instantiated
// here. A further type needs its own line or fails to link.
template class LocalizedTextComponent<engine::Text>;
template class LocalizedTextComponent<engine::RichTextLabel>;

void LocalizedTMP::UpdateTranslation(const std::shared_ptr<Translation>& translation) {
    // The text is written first, so that the layout measures the new one.
    LocalizedTextComponent::UpdateTranslation(translation);
    // Also when nothing was written.
    if (engine::RichTextLabel* t = FindText())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<engine::RectTransform*>(t->transform()));
}

}  // namespace Localization
