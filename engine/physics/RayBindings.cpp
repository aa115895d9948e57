// Lua bindings of rays and planes.
#include "engine/physics/Ray.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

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
        // plane:Raycast(ray) -> hit, distance along the ray
        .Method("Raycast", [](Plane& plane, const Ray& ray) {
            float enter = 0;
            bool hit = plane.Raycast(ray, enter);
            return std::tuple(hit, enter);
        });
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
