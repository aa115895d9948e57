/*
 * Makes GuideTargetMark usable from Lua under a dotted name, through one exported function that
 * runs the static registration.
 */
#include "binding/LuaEnv.h"
#include "engine/ui/RectTransform.h"
#include "ui/GuideTargetMark.h"
#include "ui/UiModule.h"

static void BindGuideTargetMarkClass() {
    using Guidence::GuideTargetMark;
    // The rectTransform property has only a getter, which unwraps the handle to a raw pointer.
    lua::Class<GuideTargetMark>("Guidence.GuideTargetMark")
        .Base<engine::MonoBehaviour>()
        .Field("id", &GuideTargetMark::id)
        .Property("rectTransform", [](GuideTargetMark& m) { return m.rectTransform.get(); })
        .Method("DynamicInject", &GuideTargetMark::DynamicInject)
        .Method("RemoveInject", &GuideTargetMark::RemoveInject);
}

void BindGuideTargetMarkClasses() {
    BindGuideTargetMarkClass();
}
