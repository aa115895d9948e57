// Script access to the launch component.
#include "launch/GameLaunch.h"
#include "binding/LuaEnv.h"
#include "launch/LaunchModule.h"

void BindGameLaunchClasses() {
    lua::Class<GameLaunch>("GameLaunch").Base<engine::MonoBehaviour>().Field("appConst", &GameLaunch::appConst);
}
