// Lua bindings of rays and planes.
#include "engine/physics/Ray.h"
#include "binding/LuaEnv.h"
#include "engine/BindingSupport.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

using bindings::Arg;

// plane:Raycast(ray) -> hit, distance along the ray
int PlaneRaycast(lua_State* L) {
    lua::StackGuard guard(L);
    Plane plane;
    Ray ray;
    if (!Arg(L, 1, plane) || !Arg(L, 2, ray)) return luaL_error(L, "invalid arguments to Engine.Plane.Raycast");
    float enter = 0;
    bool ok = plane.Raycast(ray, enter);
    lua_pushboolean(L, ok);
    lua::Conv<float>::Push(L, enter);
    return guard.Results(2);
}
}  // namespace

static void BindRayClass() {
    lua::Class<Ray>("Engine.Ray")
        .Ctor<Vector3, Vector3>()
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("GetPoint", &Ray::GetPoint);
}

static void BindPlaneClass() {
    lua::Class<Plane>("Engine.Plane")
        .Ctor<>()
        .Ctor<Vector3, Vector3>()
        .Field("normal", &Plane::normal)
        .Field("distance", &Plane::distance)
        .Method("GetDistanceToPoint", &Plane::GetDistanceToPoint)
        .Raw("Raycast", &PlaneRaycast);
}

static void BindRay2DClass() {
    lua::Class<Ray2D>("Engine.Ray2D")
        .Ctor<Vector2, Vector2>()
        .Field("origin", &Ray2D::origin)
        .Field("direction", &Ray2D::direction)
        .Method("GetPoint", &Ray2D::GetPoint);
}

void BindRayClasses() {
    BindRayClass();
    BindPlaneClass();
    BindRay2DClass();
}
