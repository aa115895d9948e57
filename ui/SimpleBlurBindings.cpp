/*
 * Opens the blur's material and its three settings to Lua; OnRenderImage and RunChain are not
 * bound. Values are written straight to the fields and take effect at the next rendered image.
 */
#include "engine/Material.h"
#include "ui/SimpleBlur.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindSimpleBlurClass() {
    lua::Class<SimpleBlur>("SimpleBlur")
        .Base<engine::MonoBehaviour>()
        .Field("_Material", &SimpleBlur::_Material)
        .Field("_BlurRadius", &SimpleBlur::_BlurRadius)
        .Field("downSample", &SimpleBlur::downSample)
        .Field("iteration", &SimpleBlur::iteration);
}

void BindSimpleBlurClasses() {
    BindSimpleBlurClass();
}
