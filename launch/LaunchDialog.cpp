/*
 * Shows a title, a message and up to three buttons on an object supplied from outside, and records
 * the pressed button's index. Setting the object looks up its parts; each Show call then resets
 * the view, fills the labels and binds the buttons it uses. A press runs the callback, stores the
 * index in the static LastClickIndex and hides the dialog, which is what WaitForResponse polls
 * for. The object has to be set before a Show call, which otherwise logs an error and does
 * nothing.
 */
#include "launch/LaunchDialog.h"

#include <exception>

#include "core/Logger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

// An absent object or component gives an empty handle, which the users of the parts test before
// use.
template <class C>
engine::Handle<C> Part(engine::GameObject* root, std::string_view path) {
    engine::Transform* t = root->transform()->Find(path);
    if (!t || !t->gameObject()) return {};
    if constexpr (std::is_same_v<C, engine::GameObject>) return engine::Handle<C>(t->gameObject());
    else return engine::Handle<C>(t->gameObject()->GetComponent<C>());
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->set_text(text);
}

}  // namespace

template <class T>
void LaunchDialog<T>::set_UIGameObject(engine::GameObject* value) {
    // Setting the same object again is a no-op, so a dialog on screen keeps its buttons and
    // listeners.
    if (go.get() == value) return;
    go = engine::Handle<engine::GameObject>(value);
    if (!value) return;  // the parts keep their old references
    titleText_ = Part<engine::Text>(value, "BgRoot/BgParent/WinTitle");
    noticeText_ = Part<engine::Text>(value, "ContentRoot/NoticeInfo");
    static const char* const kButtons[3] = {"ContentRoot/ButtonOne", "ContentRoot/ButtonTwo", "ContentRoot/ButtonThree"};
    for (int i = 0; i < 3; ++i) {
        std::string path = kButtons[i];
        slots_[i].go = Part<engine::GameObject>(value, path);
        slots_[i].button = Part<engine::Button>(value, path + "/Button");
        slots_[i].text = Part<engine::Text>(value, path + "/Button/text");
    }
    ResetView(isShowing_);
}

// Brings the view to a bare state: all three button objects hidden, old listeners gone, so a
// callback from an earlier dialog can't fire in the next one. Showing also sets LastClickIndex to
// -1, even without a dialog object; hiding leaves the recorded answer readable.
template <class T>
void LaunchDialog<T>::ResetView(bool show) {
    isShowing_ = show;
    if (show) LastClickIndex = -1;
    engine::GameObject* dialog = go.get();
    if (!dialog) return;
    dialog->SetActive(show);
    for (auto& s : slots_) {
        if (auto* g = s.go.get()) g->SetActive(false);
        if (auto* b = s.button.get()) b->onClick().RemoveAllListeners();
    }
}

template <class T>
bool LaunchDialog<T>::BeginShow(const std::string& title, const std::string& content) {
    if (!go.get()) {
        Logger::LogError("You should set UIGameObject first!");
        return false;
    }
    ResetView(true);
    SetText(titleText_.get(), title);
    SetText(noticeText_.get(), content);
    return true;
}

template <class T>
void LaunchDialog<T>::Bind(Slot& slot, const std::string& caption, int index, Callback callback) {
    if (auto* g = slot.go.get()) g->SetActive(true);
    SetText(slot.text.get(), caption);
    engine::Button* button = slot.button.get();
    if (!button) return;
    // The listener holds a handle, not this, and looks the service up again after the callback has
    // run.
    engine::Handle<T> self(static_cast<T*>(this));
    button->onClick().AddListener([self, index, callback = std::move(callback)] {
        if (callback) {
            try {
                callback();
            } catch (const std::exception& e) {
                Logger::LogError(std::string("Dialog button callback failed: ") + e.what());
            }
        }
        LastClickIndex = index;
        if (T* dialog = self.get()) dialog->ResetView(false);
    });
}

template <class T>
void LaunchDialog<T>::ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                                       Callback callback) {
    if (!BeginShow(title, content)) return;
    Bind(slots_[1], btnText, 0, std::move(callback));
}

// The index follows the order of the captions, not the slot: the button in the third slot reports
// 1 here but 2 in the three-button form.
template <class T>
void LaunchDialog<T>::ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                                       const std::string& btnText2, Callback callback1, Callback callback2) {
    if (!BeginShow(title, content)) return;
    Bind(slots_[0], btnText1, 0, std::move(callback1));
    Bind(slots_[2], btnText2, 1, std::move(callback2));
}

template <class T>
void LaunchDialog<T>::ShowThreeButtonTip(const std::string& title, const std::string& content,
                                         const std::string& btnText1, const std::string& btnText2,
                                         const std::string& btnText3, Callback callback1, Callback callback2,
                                         Callback callback3) {
    if (!BeginShow(title, content)) return;
    Bind(slots_[0], btnText1, 0, std::move(callback1));
    Bind(slots_[1], btnText2, 1, std::move(callback2));
    Bind(slots_[2], btnText3, 2, std::move(callback3));
}

template <class T>
void LaunchDialog<T>::HideTip() {
    if (auto* dialog = go.get()) dialog->SetActive(false);
}

template <class T>
void LaunchDialog<T>::Dispose() {
    if (auto* dialog = go.get()) engine::Object::Destroy(dialog);
    MonoSingleton<T>::Dispose();
}

// Completes at once when LastClickIndex is not -1, as before the first dialog, when it is still 0.
// HideTip leaves the index alone, so a wait goes on after it.
template <class T>
engine::Routine LaunchDialog<T>::WaitForResponse() {
    while (LastClickIndex == -1) co_await engine::NextFrame{};
}

// The template's members are defined in this source file, so a further dialog class needs its own
// line here to link.
template class LaunchDialog<UIMessageBox>;
template class LaunchDialog<UINoticeTip>;
