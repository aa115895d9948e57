#include "ui/UIUtil.h"
#include "binding/LuaEnv.h"
#include "engine/ui/Graphic.h"
#include "ui/UiModule.h"

static void BindUIUtilClass() {
    lua::Class<UIUtil>("UIUtil")
        .Static("CalculateLengthOfText", &UIUtil::CalculateLengthOfText)
        .Static("IsHasSpecialChar", &UIUtil::IsHasSpecialChar)
        .Static("hasNotch", &UIUtil::hasNotch)
        .Static("IsNotchInitDone", &UIUtil::IsNotchInitDone)
        .Static("GetNotchHeight", &UIUtil::GetNotchHeight);
}

void BindUIUtilClasses() {
    BindUIUtilClass();
}
