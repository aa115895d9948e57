// Script access to the launch component.
#include "launch/GameLaunch.h"
#include "binding/LuaEnv.h"

void BindGameLaunchClasses() {
    lua::Class<GameLaunch>("GameLaunch").Base<engine::MonoBehaviour>().Field("appConst", &GameLaunch::appConst);
}
