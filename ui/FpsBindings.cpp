/*
 * Gives Lua the running window's fields and the last computed rate; the label text stays on the
 * C++ side.
 */
#include "ui/Fps.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindFpsClass() {
    lua::Class<Fps>("Fps")
        .Base<engine::MonoBehaviour>()
        .Field("timeleft", &Fps::timeleft)
        .Field("accum", &Fps::accum)
        .Field("frames", &Fps::frames)
        .Field("fps", &Fps::fps);
}

void BindFpsClasses() {
    BindFpsClass();
}
