// Lua bindings of the rectangle and screen point conversions.
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// Functions that fill a reference parameter in C++ return it to Lua as a second value after the
// success flag. The point is zero when the conversion fails, so scripts must test the flag first:
// zero is also a valid point.
static void BindRectTransformUtilityClass() {
    lua::Class<RectTransformUtility>("Engine.RectTransformUtility")
        // (rect, screenPoint[, camera]) -> ok, point
        .Static("ScreenPointToLocalPointInRectangle", [](RectTransform* rt, const Vector2& sp, Camera* cam) {
            Vector2 local;
            bool ok = RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, sp, cam, local);
            return std::tuple(ok, local);
        }, lua::Defaults(lua::none))
        .Static("ScreenPointToWorldPointInRectangle", [](RectTransform* rt, const Vector2& sp, Camera* cam) {
            Vector3 world;
            bool ok = RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, sp, cam, world);
            return std::tuple(ok, world);
        }, lua::Defaults(lua::none))
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp) {
            // The form without a camera passes null, so the point is tested as on an overlay
            // canvas. The overload below shares its name and takes the camera as a third argument.
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, nullptr);
        })
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp, Camera* cam) {
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, cam);
        })
        .Static("WorldToScreenPoint", [](Camera* cam, const Vector3& p) { return RectTransformUtility::WorldToScreenPoint(cam, p); })
        .Static("ScreenPointToRay", [](Camera* cam, const Vector2& sp) { return RectTransformUtility::ScreenPointToRay(cam, sp); });
}

// Gives the file one externally visible function; the class binding above is static and can't be
// called from elsewhere.
void BindRectTransformUtilityClasses() {
    BindRectTransformUtilityClass();
}
