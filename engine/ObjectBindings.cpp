// Lua bindings of the engine object, the base of every engine class scripts see.
#include "engine/Object.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// IsNull works on every engine object, also a destroyed one (where other members raise).
int IsNull(lua_State* L) {
    lua::StackGuard guard(L);
    lua_pushboolean(L, lua::IsNullObject(L, 1));
    return guard.Results(1);
}
}  // namespace

static void BindObjectClass() {
    lua::Class<Object>("Engine.Object")
        .Raw("IsNull", &IsNull)
        .Property("name", [](Object& o) { return o.name(); }, [](Object& o, std::string n) { o.set_name(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Method("ToString", [](Object& o) { return o.name(); })
        .Static("Destroy", [](Object* o) { if (o) Object::Destroy(o); })
        .Static("Destroy", [](Object* o, float delay) { if (o) Object::Destroy(o, delay); })
        .Static("DestroyImmediate", [](Object* o) { if (o) Object::DestroyImmediate(o); })
        .Static("DontDestroyOnLoad", [](Object* o) { if (o) Object::DontDestroyOnLoad(o); });
}

void BindObjectClasses() {
    BindObjectClass();
}
