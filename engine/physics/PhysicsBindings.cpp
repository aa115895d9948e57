// Lua bindings of colliders, their contact records and the physics queries.
#include "engine/physics/Physics.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

using namespace engine;

// center and extents are the stored state. size, min and max go through methods that compute them
// on each read, so they follow any change a script makes to the two fields.
static void BindBoundsClass() {
    lua::Class<Bounds>("Engine.Bounds")
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("size", &Bounds::size)
        .Property("min", &Bounds::min)
        .Property("max", &Bounds::max)
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects);
}

// Holds what the 3D shapes share. bounds is virtual, so reading it on a box or a sphere runs that
// shape's own computation.
static void BindColliderClass() {
    lua::Class<Collider>("Engine.Collider")
        .Base<Behaviour>()
        .Field("isTrigger", &Collider::isTrigger)
        .Property("bounds", &Collider::bounds);
}

// center is declared in Collider but bound on each 3D shape rather than on the base, so a new 3D
// shape has to bind it as well. size is in local units, before the object's scale.
static void BindBoxColliderClass() {
    lua::Class<BoxCollider>("Engine.BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

static void BindSphereColliderClass() {
    lua::Class<SphereCollider>("Engine.SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

// Unlike center in 3D, offset is bound once on the base and reaches both 2D shapes through it.
// OverlapPoint takes a world point and dispatches to the shape.
static void BindCollider2DClass() {
    lua::Class<Collider2D>("Engine.Collider2D")
        .Base<Behaviour>()
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Method("OverlapPoint", &Collider2D::OverlapPoint);
}

static void BindBoxCollider2DClass() {
    lua::Class<BoxCollider2D>("Engine.BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size);
}

static void BindCircleCollider2DClass() {
    lua::Class<CircleCollider2D>("Engine.CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

static void BindContactPointClass() {
    lua::Class<ContactPoint>("Engine.ContactPoint").Field("point", &ContactPoint::point).Field("normal", &ContactPoint::normal);
}

// collider is stored as a handle, so a lambda unwraps it to a plain pointer. On an exit the
// pointer can be null, and gameObject and transform are then null too.
static void BindCollisionClass() {
    lua::Class<Collision>("Engine.Collision")
        .Property("collider", [](Collision& c) { return c.collider.get(); })
        .Property("gameObject", &Collision::gameObject)
        .Property("transform", &Collision::transform)
        .Field("relativeVelocity", &Collision::relativeVelocity)
        .Field("contacts", &Collision::contacts);
}

// collider, gameObject and transform describe the other side of the contact; otherCollider is the
// one on the receiving object.
static void BindCollision2DClass() {
    lua::Class<Collision2D>("Engine.Collision2D")
        .Property("collider", [](Collision2D& c) { return c.collider.get(); })
        .Property("otherCollider", [](Collision2D& c) { return c.otherCollider.get(); })
        .Property("gameObject", &Collision2D::gameObject)
        .Property("transform", &Collision2D::transform)
        .Field("relativeVelocity", &Collision2D::relativeVelocity)
        .Field("contacts", &Collision2D::contacts);
}

static void BindRaycastHitClass() {
    lua::Class<RaycastHit>("Engine.RaycastHit")
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance)
        .Property("collider", [](RaycastHit& h) { return h.collider.get(); })
        .Property("transform", &RaycastHit::transform);
}

// The record's conversion to bool is not among the bindings, so a script recognises a missed 2D
// query by its empty collider.
static void BindRaycastHit2DClass() {
    lua::Class<RaycastHit2D>("Engine.RaycastHit2D")
        .Field("point", &RaycastHit2D::point)
        .Field("normal", &RaycastHit2D::normal)
        .Field("distance", &RaycastHit2D::distance)
        .Field("fraction", &RaycastHit2D::fraction)
        .Property("collider", [](RaycastHit2D& h) { return h.collider.get(); })
        .Property("transform", &RaycastHit2D::transform);
}

static void BindPhysicsClass() {
    lua::Class<Physics>("Engine.Physics")
        // Physics.Raycast(ray[, maxDistance[, layerMask]]) -> hit, hit record
        .Static("Raycast", [](const Ray& ray, float maxDistance, int layerMask) {
            // Created fresh for each call and returned along with the flag. After a miss it is
            // still a default record with distance 0 and no collider, so scripts should test the
            // flag first.
            RaycastHit hit;
            bool ok = Physics::Raycast(ray, hit, maxDistance, layerMask);
            return std::tuple(ok, hit);
        }, lua::Defaults(Physics::Infinity, Physics::AllLayers))
        .Static("RaycastAll", [](const Ray& r) { return Physics::RaycastAll(r); })
        .Static("RaycastAll", [](const Ray& r, float d, int mask) { return Physics::RaycastAll(r, d, mask); });
}

// The overloads are spelled out as lambdas because a C++ function's default arguments are not part
// of its type. Raycast takes two to four arguments, GetRayIntersection one or three: a layer mask
// there requires a distance too.
static void BindPhysics2DClass() {
    lua::Class<Physics2D>("Engine.Physics2D")
        .Static("Raycast", [](const Vector2& o, const Vector2& d) { return Physics2D::Raycast(o, d); })
        .Static("Raycast", [](const Vector2& o, const Vector2& d, float dist) { return Physics2D::Raycast(o, d, dist); })
        .Static("Raycast", [](const Vector2& o, const Vector2& d, float dist, int mask) { return Physics2D::Raycast(o, d, dist, mask); })
        .Static("GetRayIntersection", [](const Ray& r) { return Physics2D::GetRayIntersection(r); })
        .Static("GetRayIntersection", [](const Ray& r, float d, int mask) { return Physics2D::GetRayIntersection(r, d, mask); });
}

// Collider and Collider2D are bound ahead of the shapes that name them as their base. A new class
// needs its own call here, placed after its base.
void BindPhysicsClasses() {
    BindBoundsClass();
    BindColliderClass();
    BindBoxColliderClass();
    BindSphereColliderClass();
    BindCollider2DClass();
    BindBoxCollider2DClass();
    BindCircleCollider2DClass();
    BindContactPointClass();
    BindCollisionClass();
    BindCollision2DClass();
    BindRaycastHitClass();
    BindRaycastHit2DClass();
    BindPhysicsClass();
    BindPhysics2DClass();
}
