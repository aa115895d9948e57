/*
 * Gives Lua the ScreenFit type and its two reference sizes as constants; the fitting itself is not
 * bound.
 */
#include "ui/ScreenFit.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindScreenFitClass() {
    lua::Class<ScreenFit>("ScreenFit")
        .Base<engine::MonoBehaviour>()
        .Const("STANDARD_WIDTH", ScreenFit::STANDARD_WIDTH)
        .Const("STANDARD_HEIGHT", ScreenFit::STANDARD_HEIGHT);
}

void BindScreenFitClasses() {
    BindScreenFitClass();
}
