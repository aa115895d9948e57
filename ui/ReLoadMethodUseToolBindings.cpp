/*
 * Exposes the conversion to Lua as a static function, so scripts can call it without having the
 * component on an object.
 */
#include "ui/ReLoadMethodUseTool.h"
#include "binding/LuaEnv.h"
#include "engine/ui/Camera.h"
#include "ui/UiModule.h"

static void BindReLoadMethodUseToolClass() {
    lua::Class<ReLoadMethodUseTool>("ReLoadMethodUseTool")
        .Base<engine::MonoBehaviour>()
        .Static("ScreenToWorldPoint", &ReLoadMethodUseTool::ScreenToWorldPoint);
}

void BindReLoadMethodUseToolClasses() {
    BindReLoadMethodUseToolClass();
}
