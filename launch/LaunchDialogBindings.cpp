// Script access to the two launch dialog services.
#include "launch/LaunchDialog.h"
#include "binding/LuaEnv.h"
#include "launch/LaunchModule.h"

namespace {

// Both services offer scripts the same members, since their methods come from one template; a
// member added here reaches both. LastClickIndex is a static of each instantiation, so the two
// script classes report separate answers, and scripts can read it but not set it.
template <class T>
void BindDialog(const char* name) {
    lua::Class<T>(name)
        .template Base<engine::MonoBehaviour>()
        .Singleton()
        .Method("ShowOneButtonTip", &T::ShowOneButtonTip)
        .Method("ShowTwoButtonTip", &T::ShowTwoButtonTip)
        .Method("ShowThreeButtonTip", &T::ShowThreeButtonTip)
        .Method("HideTip", &T::HideTip)
        .Method("Dispose", [](T& t) { t.Dispose(); })
        .Property("UIGameObject", &T::UIGameObject, &T::set_UIGameObject)
        .StaticReadOnly("LastClickIndex", &T::LastClickIndex)
        .Property("IsShowing", &T::IsShowing)
        .Property("progress", &T::progress)
        .Property("isDone", &T::isDone);
}

}  // namespace

void BindLaunchDialogClasses() {
    BindDialog<UIMessageBox>("UIMessageBox");
    BindDialog<UINoticeTip>("UINoticeTip");
}
