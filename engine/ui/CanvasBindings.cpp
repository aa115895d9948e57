// Lua bindings of canvases and their scaler.
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Publishes the canvas class and its render modes to Lua. The quoted names are what scripts see,
// so renaming one breaks scripts even though the C++ still compiles.
static void BindCanvasClass() {
    lua::Enum<RenderMode>("Engine.RenderMode")
        .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);

    // Property routes access through member functions, while Field binds the data member itself,
    // so a script write to pixelPerfect or targetDisplay runs no setter here. isRootCanvas,
    // rootCanvas and renderOrder are registered with a getter alone, because they are results to
    // read rather than settings.
    lua::Class<Canvas>("Engine.Canvas")
        .Base<Behaviour>()
        .Property("renderMode", &Canvas::renderMode, &Canvas::set_renderMode)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::set_worldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::set_planeDistance)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::set_scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("pixelPerfect", &Canvas::pixelPerfect)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("targetDisplay", &Canvas::targetDisplay)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::set_sortingOrder)
        .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::set_sortingLayerID)
        .Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::set_sortingLayerName)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Property("renderOrder", &Canvas::renderOrder)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
}

// Registers the scaler's two nested enums and then the scaler itself, with dotted names that
// mirror the C++ nesting.
static void BindCanvasScalerClass() {
    lua::Enum<CanvasScaler::ScaleMode>("Engine.UI.CanvasScaler.ScaleMode")
        .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize)
        .Value("ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize);
    lua::Enum<CanvasScaler::ScreenMatchMode>("Engine.UI.CanvasScaler.ScreenMatchMode")
        .Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
        .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
        .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink);
    // scaleFactor and referencePixelsPerUnit exist on Canvas too, but these entries bind the
    // scaler's own accessors. Here referencePixelsPerUnit goes through a setter, whereas on Canvas
    // it is a plain field, so the two bindings are not interchangeable.
    lua::Class<CanvasScaler>("Engine.UI.CanvasScaler")
        .Base<Behaviour>()
        .Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::set_uiScaleMode)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::set_scaleFactor)
        .Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit, &CanvasScaler::set_referencePixelsPerUnit)
        .Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::set_referenceResolution)
        .Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::set_screenMatchMode)
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::set_matchWidthOrHeight)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
        .Field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

// The entry point for this group of bindings: both helpers are static, so other code can reach
// them only through this call. A new canvas-related class needs its helper called here to become
// visible to Lua.
void BindCanvasClasses() {
    BindCanvasClass();
    BindCanvasScalerClass();
}
