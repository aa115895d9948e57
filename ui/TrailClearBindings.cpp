#include "ui/TrailClear.h"
#include "binding/LuaEnv.h"

static void BindTrailClearClass() {
    lua::Class<TrailClear>("TrailClear").Base<engine::MonoBehaviour>();
}

void BindTrailClearClasses() {
    BindTrailClearClass();
}
