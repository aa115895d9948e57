#include "ui/PhysicsRaycastX.h"
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"
#include "engine/GameObject.h"
#include "engine/ui/Camera.h"

void BindPhysicsRaycastXClass() {
    lua::Class<PhysicsRaycastX>("PhysicsRaycastX").Static("Raycast", &PhysicsRaycastX::Raycast);
}
