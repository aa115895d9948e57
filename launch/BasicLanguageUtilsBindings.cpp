// Script access to the launch texts' component: the singleton's Instance and Startup only; its
// texts serve the host's own download dialogs.
#include "launch/BasicLanguageUtils.h"
#include "binding/LuaEnv.h"
#include "launch/LaunchModule.h"

void BindBasicLanguageUtilsClasses() {
    lua::Class<BasicLanguageUtils>("BasicLanguageUtils").Base<engine::MonoBehaviour>().Singleton();
}
