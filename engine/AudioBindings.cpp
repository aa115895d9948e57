// Lua bindings of the audio stand-in.
#include "engine/Audio.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

void BindAudioClass() {
    lua::Class<Audio>("Engine.Audio").Static("Play", &Audio::Play);
}
}  // namespace

void BindAudioClasses() {
    BindAudioClass();
}
