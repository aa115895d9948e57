/*
 * Lets Lua read and write the axis and turning rate of a Rotation component.
 */
#include "ui/Rotation.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindRotationClass() {
    lua::Class<Rotation>("Rotation")
        .Base<engine::MonoBehaviour>()
        .Field("axis", &Rotation::axis)
        .Field("angle", &Rotation::angle);
}

void BindRotationClasses() {
    BindRotationClass();
}
