#include "ui/CollisionUtil.h"
#include "ui/UiEffectsBindings.h"
#include "binding/LuaEnv.h"

void BindCollisionUtilClass() {
    lua::Class<CollisionUtil>("CollisionUtil")
        .Static("RectAndCircleReflect", &CollisionUtil::RectAndCircleReflect)
        .Static("CircleAndCircleReflect", &CollisionUtil::CircleAndCircleReflect);
}
