#include "ui/CollisionUtil.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindCollisionUtilClass() {
    lua::Class<CollisionUtil>("CollisionUtil")
        .Static("RectAndCircleReflect", &CollisionUtil::RectAndCircleReflect)
        .Static("CircleAndCircleReflect", &CollisionUtil::CircleAndCircleReflect);
}

void BindCollisionUtilClasses() {
    BindCollisionUtilClass();
}
