// Lua bindings of the rectangle and screen point conversions.
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "binding/LuaEnv.h"
#include "engine/BindingSupport.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

using bindings::Arg;

// Members with a value-type out parameter: the result, then the out value.
int ScreenPointToLocalPointInRectangle(lua_State* L) {
    lua::StackGuard guard(L);
    RectTransform* rt = nullptr;
    Vector2 sp;
    Camera* cam = nullptr;
    if (!Arg(L, 1, rt) || !Arg(L, 2, sp) || !Arg(L, 3, cam))
        return luaL_error(L, "invalid arguments to Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle");
    Vector2 local;
    bool ok = RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, sp, cam, local);
    lua_pushboolean(L, ok);
    lua::Conv<Vector2>::Push(L, local);
    return guard.Results(2);
}

int ScreenPointToWorldPointInRectangle(lua_State* L) {
    lua::StackGuard guard(L);
    RectTransform* rt = nullptr;
    Vector2 sp;
    Camera* cam = nullptr;
    if (!Arg(L, 1, rt) || !Arg(L, 2, sp) || !Arg(L, 3, cam))
        return luaL_error(L, "invalid arguments to Engine.RectTransformUtility.ScreenPointToWorldPointInRectangle");
    Vector3 world;
    bool ok = RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, sp, cam, world);
    lua_pushboolean(L, ok);
    lua::Conv<Vector3>::Push(L, world);
    return guard.Results(2);
}
}  // namespace

static void BindRectTransformUtilityClass() {
    lua::Class<RectTransformUtility>("Engine.RectTransformUtility")
        // (rect, screenPoint, camera) -> ok, point
        .StaticRaw("ScreenPointToLocalPointInRectangle", &ScreenPointToLocalPointInRectangle)
        .StaticRaw("ScreenPointToWorldPointInRectangle", &ScreenPointToWorldPointInRectangle)
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp) {
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, nullptr);
        })
        .Static("RectangleContainsScreenPoint", [](RectTransform* r, const Vector2& sp, Camera* cam) {
            return RectTransformUtility::RectangleContainsScreenPoint(r, sp, cam);
        })
        .Static("WorldToScreenPoint", [](Camera* cam, const Vector3& p) { return RectTransformUtility::WorldToScreenPoint(cam, p); })
        .Static("ScreenPointToRay", [](Camera* cam, const Vector2& sp) { return RectTransformUtility::ScreenPointToRay(cam, sp); });
}

void BindRectTransformUtilityClasses() {
    BindRectTransformUtilityClass();
}
