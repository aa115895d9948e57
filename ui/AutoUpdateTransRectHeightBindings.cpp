#include "ui/AutoUpdateTransRectHeight.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindAutoUpdateTransRectHeightClass() {
    lua::Class<AutoUpdateTransRectHeight>("AutoUpdateTransRectHeight")
        .Base<engine::MonoBehaviour>()
        .Field("baseFixedHeight", &AutoUpdateTransRectHeight::baseFixedHeight)
        .Field("isModifyWidth", &AutoUpdateTransRectHeight::isModifyWidth)
        .Field("oldHeight", &AutoUpdateTransRectHeight::oldHeight);
}

void BindAutoUpdateTransRectHeightClasses() {
    BindAutoUpdateTransRectHeightClass();
}
