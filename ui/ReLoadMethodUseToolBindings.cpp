#include "ui/ReLoadMethodUseTool.h"
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"
#include "engine/ui/Camera.h"

void BindReLoadMethodUseToolClass() {
    lua::Class<ReLoadMethodUseTool>("ReLoadMethodUseTool")
        .Base<engine::MonoBehaviour>()
        .Static("ScreenToWorldPoint", &ReLoadMethodUseTool::ScreenToWorldPoint);
}
