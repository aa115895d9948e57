// Lua bindings of the graphic raycaster.
#include "engine/ui/GraphicRaycaster.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Both are plain fields that Raycast reads on each call, so a script's change applies from the
// next one.
static void BindGraphicRaycasterClass() {
    lua::Class<GraphicRaycaster>("Engine.UI.GraphicRaycaster")
        .Base<BaseRaycaster>()
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .Field("blockingMask", &GraphicRaycaster::blockingMask);
}

void BindGraphicRaycasterClasses() {
    BindGraphicRaycasterClass();
}
