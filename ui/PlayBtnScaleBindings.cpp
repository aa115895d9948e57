/*
 * Exposes the press feedback to Lua; a changed Scale takes effect at the next OnPointerDown, which
 * reads it afresh.
 */
#include "ui/PlayBtnScale.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindPlayBtnScaleClass() {
    lua::Class<PlayBtnScale>("PlayBtnScale")
        .Base<engine::MonoBehaviour>()
        .Field("Scale", &PlayBtnScale::Scale)
        .Method("OnPointerDown", &PlayBtnScale::OnPointerDown)
        .Method("OnPointerUp", &PlayBtnScale::OnPointerUp);
}

void BindPlayBtnScaleClasses() {
    BindPlayBtnScaleClass();
}
