#include "engine/Material.h"
#include "ui/EdgeCheker.h"
#include "binding/LuaEnv.h"
#include "ui/UiModule.h"

static void BindEdgeChekerClass() {
    lua::Class<EdgeCheker>("EdgeCheker")
        .Base<engine::MonoBehaviour>()
        .Field("_Material", &EdgeCheker::_Material);
}

void BindEdgeChekerClasses() {
    BindEdgeChekerClass();
}
