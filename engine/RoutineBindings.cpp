// Lua bindings of the wait instructions routines take.
#include "engine/Routine.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Wait instructions that scripts hand to routines.
static void BindWaitClasses() {
    lua::Class<WaitForSeconds>("Engine.WaitForSeconds").CtorFn([](float s) { return WaitForSeconds{s}; });
    lua::Class<WaitForSecondsRealtime>("Engine.WaitForSecondsRealtime").CtorFn([](float s) { return WaitForSecondsRealtime{s}; });
    lua::Class<WaitForEndOfFrame>("Engine.WaitForEndOfFrame").CtorFn([] { return WaitForEndOfFrame{}; });
}

void BindRoutineClasses() {
    BindWaitClasses();
}
