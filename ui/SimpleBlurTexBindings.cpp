/*
 * Opens the blur component's material, source and settings to Lua. The output is read-only there
 * because Update and OnDestroy release whatever renderTextureDest holds, so a texture put in by a
 * script would be released as well.
 */
#include "engine/Material.h"
#include "engine/Texture.h"
#include "ui/SimpleBlurTex.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindSimpleBlurTexClass() {
    lua::Class<SimpleBlurTex>("SimpleBlurTex")
        .Base<engine::MonoBehaviour>()
        .Field("_Material", &SimpleBlurTex::_Material)
        .Field("renderTexture", &SimpleBlurTex::renderTexture)
        .ReadOnly("renderTextureDest", &SimpleBlurTex::renderTextureDest)
        .Field("_BlurRadius", &SimpleBlurTex::_BlurRadius)
        .Field("downSample", &SimpleBlurTex::downSample)
        .Field("iteration", &SimpleBlurTex::iteration);
}

void BindSimpleBlurTexClasses() {
    BindSimpleBlurTexClass();
}
