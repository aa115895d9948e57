#include "ui/CollisionUtil.h"
#include "binding/LuaEnv.h"

static void BindCollisionUtilClass() {
    lua::Class<CollisionUtil>("CollisionUtil")
        .Static("RectAndCircleReflect", &CollisionUtil::RectAndCircleReflect)
        .Static("CircleAndCircleReflect", &CollisionUtil::CircleAndCircleReflect);
}

void BindCollisionUtilClasses() {
    BindCollisionUtilClass();
}
