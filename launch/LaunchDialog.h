#pragma once
// The launch dialogs: two independent services, UIMessageBox and UINoticeTip, that fill a dialog
// object handed over by the scripts with a title, a message and one, two or three buttons, and
// record which button was pressed. They draw nothing themselves.
//
// The dialog object's parts, by path below it: "BgRoot/BgParent/WinTitle" (title label),
// "ContentRoot/NoticeInfo" (message label), "ContentRoot/Button{One,Two,Three}" (button objects),
// ".../Button" (the buttons) and ".../Button/text" (their captions). Parts it lacks are skipped.
#include <functional>
#include <string>

#include "core/MonoSingleton.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

template <class T>
class LaunchDialog : public MonoSingleton<T> {
public:
    using Callback = std::function<void()>;

    // Index of the last pressed button; -1 while a shown dialog waits for its answer. One per class.
    static inline int LastClickIndex = 0;

    engine::GameObject* UIGameObject() const { return go.get(); }
    // A different object is adopted: its parts are looked up and the view reset to IsShowing.
    void set_UIGameObject(engine::GameObject* value);

    bool IsShowing() const { return isShowing_; }
    bool isDone() const { return go.get() != nullptr && LastClickIndex != -1; }
    float progress() const { return 0; }

    // One button: the middle one (index 0).
    void ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                          Callback callback);
    // Two buttons: the first (index 0) and the third (index 1).
    void ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                          const std::string& btnText2, Callback callback1, Callback callback2);
    void ShowThreeButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                            const std::string& btnText2, const std::string& btnText3, Callback callback1,
                            Callback callback2, Callback callback3);
    // Takes the dialog object off the screen; the dialog still counts as unanswered.
    void HideTip();
    // Destroys the dialog object.
    void Dispose() override;
    // Ends in the first frame in which LastClickIndex is not -1.
    engine::Routine WaitForResponse();

    engine::Text* titleText() const { return titleText_.get(); }
    engine::Text* noticeText() const { return noticeText_.get(); }

private:
    struct Slot {
        engine::Handle<engine::GameObject> go;
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Text> text;
    };
    void ResetView(bool show);
    bool BeginShow(const std::string& title, const std::string& content);
    void Bind(Slot& slot, const std::string& caption, int index, Callback callback);

    engine::Handle<engine::GameObject> go;
    bool isShowing_ = false;
    engine::Handle<engine::Text> titleText_, noticeText_;
    Slot slots_[3];
};

class UIMessageBox : public LaunchDialog<UIMessageBox> {
    GLYPH_OBJECT(UIMessageBox, engine::MonoBehaviour)
};

class UINoticeTip : public LaunchDialog<UINoticeTip> {
    GLYPH_OBJECT(UINoticeTip, engine::MonoBehaviour)
};
