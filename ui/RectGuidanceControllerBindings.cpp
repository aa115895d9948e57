/*
 * Exposes RectGuidanceController to Lua so scripts can set the target, padding and margin and
 * start the shrink. The exported function only calls the file-local one, which builds the class
 * description.
 */
#include "binding/LuaEnv.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectGuidanceController.h"
#include "ui/UiModule.h"

// target is bound as a property because the field is a Handle: a read passes the pointer from
// get() to Lua, and a write wraps the given pointer in a new Handle. The other fields bind
// directly.
static void BindRectGuidanceControllerClass() {
    lua::Class<RectGuidanceController>("RectGuidanceController")
        .Base<engine::MonoBehaviour>()
        .Property("target", [](RectGuidanceController& c) { return c.target.get(); },
                  [](RectGuidanceController& c, engine::RectTransform* t) { c.target = engine::Handle<engine::RectTransform>(t); })
        .Field("center", &RectGuidanceController::center)
        .Field("maskMargin", &RectGuidanceController::maskMargin)
        .Field("top", &RectGuidanceController::top)
        .Field("bottom", &RectGuidanceController::bottom)
        .Field("left", &RectGuidanceController::left)
        .Field("right", &RectGuidanceController::right)
        .Method("SetTarget", &RectGuidanceController::SetTarget)
        .Method("Set4Target", &RectGuidanceController::Set4Target)
        .Method("StartShrinkAnimation", &RectGuidanceController::StartShrinkAnimation)
        .Method("SetMaskMargin", &RectGuidanceController::SetMaskMargin)
        .Method("SetTipsPadding", &RectGuidanceController::SetTipsPadding);
}

void BindRectGuidanceControllerClasses() {
    BindRectGuidanceControllerClass();
}
