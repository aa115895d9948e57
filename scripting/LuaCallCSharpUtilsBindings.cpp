/*
 * Registers the helper functions with Lua as statics, bound directly without wrapping lambdas, so
 * scripts must pass every argument in the C++ order.
 */
#include "binding/LuaEnv.h"
#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "scripting/LuaCallCSharpUtils.h"
#include "scripting/ScriptingModule.h"

static void BindLuaCallCSharpUtilsClass() {
    lua::Class<LuaCallCSharpUtils>("LuaCallCSharpUtils")
        .Static("ScreenPointToUILocalPoint", &LuaCallCSharpUtils::ScreenPointToUILocalPoint)
        .Static("Raycast", &LuaCallCSharpUtils::Raycast)
        .Static("ChangeTransLayer", &LuaCallCSharpUtils::ChangeTransLayer);
}

void BindLuaCallCSharpUtilsClasses() {
    BindLuaCallCSharpUtilsClass();
}
