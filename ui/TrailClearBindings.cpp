/*
 * Registers the type with its base alone, adding no members of its own.
 */
#include "ui/TrailClear.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindTrailClearClass() {
    lua::Class<TrailClear>("TrailClear").Base<engine::MonoBehaviour>();
}

void BindTrailClearClasses() {
    BindTrailClearClass();
}
