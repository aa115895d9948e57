/*
 * Exposes the screen-point pick to Lua as a static function, so scripts need no instance.
 */
#include "ui/PhysicsRaycastX.h"
#include "binding/LuaEnv.h"
#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "ui/UiModule.h"

static void BindPhysicsRaycastXClass() {
    lua::Class<PhysicsRaycastX>("PhysicsRaycastX").Static("Raycast", &PhysicsRaycastX::Raycast);
}

void BindPhysicsRaycastXClasses() {
    BindPhysicsRaycastXClass();
}
