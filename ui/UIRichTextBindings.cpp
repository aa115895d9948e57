/*
 * Exposes the rich text and its link-click event to Lua. Reading onHrefClick gives the script a
 * small reference object holding a handle to the text, not the event itself. Each call on that
 * object looks the event up again through the handle, so a script may keep it longer than the text
 * lives.
 */
#include "ui/UIRichText.h"
#include "binding/LuaEnv.h"
#include "engine/Texture.h"
#include "ui/UiModule.h"

namespace {

// The link-click event as scripts see it (text.onHrefClick:AddListener(fn)): reaches the event
// through its text while the text lives.
struct HrefClickRef {
    engine::Handle<UIRichText> owner;
    HrefClickEvent* event() const {
        UIRichText* t = owner.get();
        // A stale reference raises an error here instead of dereferencing null.
        if (!t) throw std::runtime_error("UIRichText.onHrefClick: the text has been destroyed");
        return &t->onHrefClick();
    }
    void AddListener(const lua::Function& fn) {
        // Returns before the text is looked up, so an invalid function is ignored even when the
        // text is gone.
        if (!fn.valid()) return;
        // The function's identity is the key by which RemoveListener later finds this entry.
        event()->AddListener(std::function<void(std::string)>(lua::Delegate<void(std::string)>{fn}), fn.identity());
    }
    void RemoveListener(const lua::Function& fn) { event()->RemoveListenerByKey(fn.identity()); }
    void RemoveAllListeners() { event()->RemoveAllListeners(); }
    void Invoke(const std::string& name) { event()->Invoke(name); }
};

}  // namespace

static void BindUIRichTextClass() {
    lua::Class<HrefClickRef>("UIRichText.HrefClickEvent")
        .Method("AddListener", &HrefClickRef::AddListener)
        .Method("RemoveListener", &HrefClickRef::RemoveListener)
        .Method("RemoveAllListeners", &HrefClickRef::RemoveAllListeners)
        .Method("Invoke", &HrefClickRef::Invoke);

    // Assigning onHrefClick replaces this text's event with the other's and throws if that other
    // text is gone. The sprite loader is static, so setting it affects every rich text.
    lua::Class<UIRichText>("UIRichText")
        .Base<engine::Text>()
        .Method("SetVerticesDirty", &UIRichText::SetVerticesDirty)
        .Method("OnPointerClick", &UIRichText::OnPointerClick)
        .Property("onHrefClick", [](UIRichText& t) { return HrefClickRef{engine::Handle<UIRichText>(&t)}; },
                  [](UIRichText& t, const HrefClickRef& other) { t.onHrefClick() = *other.event(); })
        .StaticProperty("funLoadSprite", [] { return UIRichText::funLoadSprite; },
                        [](std::function<std::shared_ptr<engine::Sprite>(const std::string&)> f) { UIRichText::funLoadSprite = std::move(f); })
        .Property("m_OutputText", [](UIRichText& t) { return t.m_OutputText; });
}

void BindUIRichTextClasses() {
    BindUIRichTextClass();
}
