/*
 * Gives Lua the spotlight's controls and its two references. The image and canvas1 properties
 * convert between the handle kept in C++ and the plain pointer scripts see, so a reference whose
 * object is gone reads as null.
 */
#include "binding/LuaEnv.h"
#include "engine/ui/Graphic.h"
#include "ui/Guide.h"
#include "ui/UiModule.h"

static void BindGuideClass() {
    using engine::GameObject;
    using engine::Handle;
    using engine::Image;
    lua::Class<Guide>("Guide")
        .Base<engine::MonoBehaviour>()
        .Property("image", [](Guide& g) { return g.image.get(); }, [](Guide& g, Image* i) { g.image = Handle<Image>(i); })
        .Property("canvas1", [](Guide& g) { return g.canvas1.get(); }, [](Guide& g, GameObject* o) { g.canvas1 = Handle<GameObject>(o); })
        .Method("SetDiameter", &Guide::SetDiameter)
        .Method("SetCenter", &Guide::SetCenter)
        .Method("Play", &Guide::Play)
        .Method("Stop", &Guide::Stop);
}

void BindGuideClasses() {
    BindGuideClass();
}
