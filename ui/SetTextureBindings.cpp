/*
 * Lets Lua choose which SimpleBlurTex a SetTexture component shows, through its one bound field.
 */
#include "ui/SetTexture.h"
#include "ui/SimpleBlurTex.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindSetTextureClass() {
    lua::Class<SetTexture>("SetTexture")
        .Base<engine::MonoBehaviour>()
        .Field("simpleBlurTex", &SetTexture::simpleBlurTex);
}

void BindSetTextureClasses() {
    BindSetTextureClass();
}
