#include "binding/LuaEnv.h"
#include "engine/ui/RectTransform.h"
#include "ui/CircleGuidanceController.h"
#include "ui/UiModule.h"

static void BindCircleGuidanceControllerClass() {
    lua::Class<CircleGuidanceController>("CircleGuidanceController")
        .Base<engine::MonoBehaviour>()
        .Property("target", [](CircleGuidanceController& c) { return c.target.get(); },
                  [](CircleGuidanceController& c, engine::RectTransform* t) { c.target = engine::Handle<engine::RectTransform>(t); })
        .Field("maskMargin", &CircleGuidanceController::maskMargin)
        .Field("top", &CircleGuidanceController::top)
        .Field("bottom", &CircleGuidanceController::bottom)
        .Field("left", &CircleGuidanceController::left)
        .Field("right", &CircleGuidanceController::right)
        .Method("SetTarget", &CircleGuidanceController::SetTarget)
        .Method("RefreshMask", &CircleGuidanceController::RefreshMask)
        .Method("SetMaskMargin", &CircleGuidanceController::SetMaskMargin)
        .Method("SetTipsPadding", &CircleGuidanceController::SetTipsPadding);
}

void BindCircleGuidanceControllerClasses() {
    BindCircleGuidanceControllerClass();
}
