// Script access to the social-network component: the singleton's Instance and Startup only; the
// scripts send its events through the analytics facade.
#include "ads/FaceBookMono.h"
#include "binding/LuaEnv.h"
#include "ads/AdsModule.h"

void BindFaceBookMonoClasses() {
    lua::Class<FaceBookMono>("FaceBookMono").Base<engine::MonoBehaviour>().Singleton();
}
