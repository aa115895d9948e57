#pragma once
// Colliders (box and sphere in 3D, box and circle in 2D), ray casts against them, and the contact,
// trigger and mouse events they raise on their objects. There is no dynamics: two enabled colliders
// of the same kind that overlap are in contact (a trigger if either is one); every physics step each
// collider reports to its own object what began, went on and ended touching it. Tests and tools can
// also raise any of these events directly.
#include <limits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Collider2D;

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2; }
    bool Intersects(const Bounds& o) const;
    bool Contains(const Vector3& p) const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
};

// A contact as seen from one side: the other collider and where they touch.
struct Collision {
    Handle<Collider> collider;  // the other one
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct Collision2D {
    Handle<Collider2D> collider;       // the other one
    Handle<Collider2D> otherCollider;  // this side's
    Vector2 relativeVelocity;
    std::vector<ContactPoint> contacts;
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Handle<Collider> collider;
    Transform* transform() const;
};

struct RaycastHit2D {
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    Handle<Collider2D> collider;
    explicit operator bool() const { return static_cast<bool>(collider); }
    Transform* transform() const;
};

// Components that receive the events of their object's colliders.
class ICollisionReceiver {
public:
    virtual ~ICollisionReceiver() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
};
class ICollision2DReceiver {
public:
    virtual ~ICollision2DReceiver() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
};
class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
};
class ITrigger2DReceiver {
public:
    virtual ~ITrigger2DReceiver() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};
class IMouseReceiver {
public:
    virtual ~IMouseReceiver() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseUpAsButton() {}
};

class Collider : public Behaviour {
    GLYPH_OBJECT(Collider, Behaviour)
public:
    bool isTrigger = false;
    Vector3 center;
    virtual Bounds bounds() const = 0;
    // The first point where the ray enters the collider within maxDistance.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    bool Overlaps(const Collider& other) const;

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnDisable() override { touching_.clear(); }
    void FixedUpdate() override;

private:
    struct Touch {
        Handle<Collider> other;
        bool trigger;
    };
    std::vector<Touch> touching_;
};

class BoxCollider : public Collider {
    GLYPH_OBJECT(BoxCollider, Collider)
public:
    Vector3 size{1, 1, 1};
    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;
};

class SphereCollider : public Collider {
    GLYPH_OBJECT(SphereCollider, Collider)
public:
    float radius = 0.5f;
    float worldRadius() const;
    Vector3 worldCenter() const;
    Bounds bounds() const override;
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;
};

// 2D colliders lie in the plane z = their object's world z; shapes are measured in x and y.
class Collider2D : public Behaviour {
    GLYPH_OBJECT(Collider2D, Behaviour)
public:
    bool isTrigger = false;
    Vector2 offset;
    // World-space axis-aligned box around the shape.
    virtual Rect worldRect() const = 0;
    virtual bool OverlapPoint(const Vector2& p) const = 0;
    bool Overlaps(const Collider2D& other) const;

    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;

protected:
    void OnDisable() override { touching_.clear(); }
    void FixedUpdate() override;

private:
    struct Touch {
        Handle<Collider2D> other;
        bool trigger;
    };
    std::vector<Touch> touching_;
};

class BoxCollider2D : public Collider2D {
    GLYPH_OBJECT(BoxCollider2D, Collider2D)
public:
    Vector2 size{1, 1};
    Rect worldRect() const override;
    bool OverlapPoint(const Vector2& p) const override;
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;
};

class CircleCollider2D : public Collider2D {
    GLYPH_OBJECT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;
    Vector2 worldCenter() const;
    float worldRadius() const;
    Rect worldRect() const override;
    bool OverlapPoint(const Vector2& p) const override;
    void Deserialize(const nlohmann::json& fields, SerializationContext& ctx) override;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = -1;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static bool queriesHitTriggers;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity, int layerMask = AllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers);

    // Raise one event on every enabled receiver of target (errors are logged, the rest still run).
    static void SendCollisionEnter(GameObject* target, const Collision& c);
    static void SendCollisionStay(GameObject* target, const Collision& c);
    static void SendCollisionExit(GameObject* target, const Collision& c);
    static void SendTriggerEnter(GameObject* target, Collider* other);
    static void SendTriggerStay(GameObject* target, Collider* other);
    static void SendTriggerExit(GameObject* target, Collider* other);
};

class Physics2D {
public:
    static bool queriesHitTriggers;
    // A 2D ray in the x-y plane.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Physics::Infinity,
                                int layerMask = Physics::AllLayers);
    // A 3D ray against the 2D colliders' planes: the nearest hit (fraction = distance / maxDistance).
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Physics::Infinity, int layerMask = Physics::AllLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Physics::Infinity,
                                                           int layerMask = Physics::AllLayers);

    static void SendCollisionEnter(GameObject* target, const Collision2D& c);
    static void SendCollisionStay(GameObject* target, const Collision2D& c);
    static void SendCollisionExit(GameObject* target, const Collision2D& c);
    static void SendTriggerEnter(GameObject* target, Collider2D* other);
    static void SendTriggerStay(GameObject* target, Collider2D* other);
    static void SendTriggerExit(GameObject* target, Collider2D* other);
};

// Mouse events of colliders: the pointer's object is the nearest collider (3D or 2D) under it
// through the camera with the highest depth whose viewport holds the pointer.
class MouseEvents {
public:
    enum class Kind { Enter, Over, Down, Drag, Up, Exit, UpAsButton };
    static void Send(GameObject* target, Kind kind);
    // The object under the screen point, or nullptr.
    static GameObject* Pick(const Vector2& screenPoint);
};

}  // namespace engine
