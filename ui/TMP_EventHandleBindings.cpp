#include "ui/TMP_EventHandle.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindTMP_EventHandleClass() {
    // The delegate can be set from a script function.
    lua::Class<TMP_EventHandle>("TMP_EventHandle")
        .Base<engine::MonoBehaviour>()
        .Field("OnClickedOnLinkEvent", &TMP_EventHandle::OnClickedOnLinkEvent)
        .Method("OnPointerClick", &TMP_EventHandle::OnPointerClick);
}

void BindTMP_EventHandleClasses() {
    BindTMP_EventHandleClass();
}
