/*
 * Exposes the click sound to Lua, where a script can change the id or trigger the click itself.
 */
#include "ui/PlayBtnSFX.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindPlayBtnSFXClass() {
    lua::Class<PlayBtnSFX>("PlayBtnSFX")
        .Base<engine::MonoBehaviour>()
        .Field("m_AudioClipID", &PlayBtnSFX::m_AudioClipID)
        .Method("OnPointerClick", &PlayBtnSFX::OnPointerClick);
}

void BindPlayBtnSFXClasses() {
    BindPlayBtnSFXClass();
}
