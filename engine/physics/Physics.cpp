/*
 * Finds overlaps and ray hits by scanning the enabled colliders of active objects afresh for every
 * query, with no spatial index. On a physics step a collider compares the contacts it finds with
 * those kept in touching_ from the step before and turns the difference into enter, stay and exit
 * events. Those events, and the mouse ones, pass through one delivery template that looks up the
 * receivers on the target. Ray queries filter by layer and trigger flag, then rank hits by
 * distance; mouse picking builds on them. The 3D and 2D halves run parallel steps on separate
 * types, so a change to one usually concerns its twin.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Log.h"
#include "engine/Serialization.h"
#include "engine/ui/Camera.h"
#include "engine/ui/JsonFields.h"

namespace engine {


// The 3D and 2D queries read separate flags. Turning one off hides triggers from that half's ray
// queries, and so from mouse picking, but overlap events go on as before.
bool Physics::queriesHitTriggers = true;
bool Physics2D::queriesHitTriggers = true;

namespace {

float MaxAbs(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The range test comes first because shifting by a negative count or by 32 and more is undefined.
// Layer 5 tests bit 32 of the mask; a mask of -1 has every bit set and accepts all 32 layers.
bool InMask(const Component* c, int mask) {
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Calls one event method on the components of target that implement the receiver interface R. A
// null or inactive target gets nothing. Components that are Behaviours must also be active and
// enabled; other components need only implement R.
template <class R, class F>
void Deliver(GameObject* target, const char* what, F&& call) {
    if (!target || !target->activeInHierarchy()) return;
    // Handles are collected before the first call because a receiver may add or destroy
    // components, which would upset a direct walk over components(). A destroyed entry then reads
    // as null and is skipped.
    std::vector<Handle<Component>> list;
    for (Component* c : target->components())
        if (dynamic_cast<R*>(c)) list.emplace_back(c);
    for (auto& h : list) {
        Component* c = h.get();
        if (!c) continue;
        // Checked just before the call rather than while collecting, so a receiver disabled by an
        // earlier one in the same delivery is left out.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        StackFrameScope frame(std::string(c->TypeName()) + "." + what);
        try {
            // R is no base of Component, so the cast goes sideways through the object's dynamic
            // type.
            call(dynamic_cast<R*>(c));
        } catch (const std::exception& e) {
            Debug::LogException(std::string(c->TypeName()) + "." + what + ": " + e.what());
        }
    }
}

// Clamps each axis on its own. For bounds from -1 to 1, the point (3, 0.5, 0) gives (1, 0.5, 0). A
// point inside comes back unchanged, so its distance is 0 and it counts as overlapping. std::clamp
// needs min <= max, so extents must not be negative.
Vector3 ClosestOnBounds(const Bounds& b, const Vector3& p) {
    Vector3 mn = b.min(), mx = b.max();
    return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
}

// Walks all game objects on every call, and each collider calls this once per physics step, so the
// cost of a step grows with colliders times objects. The result follows the object walk, which
// also settles ties between equally distant hits.
template <class T>
std::vector<T*> LiveColliders() {
    std::vector<T*> out;
    for (GameObject* go : AllGameObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

Vector2 Closest2D(const Rect& r, const Vector2& p) {
    return {std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax())};
}

}  // namespace

// ---------------------------------------------------------------- records

bool Bounds::Intersects(const Bounds& o) const {
    // Two boxes overlap when their ranges overlap on all three axes. The comparisons are
    // inclusive: ranges 0..1 and 1..2 touch at 1 and count as overlapping.
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}
bool Bounds::Contains(const Vector3& p) const {
    Vector3 a0 = min(), a1 = max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y && p.z >= a0.z && p.z <= a1.z;
}

// A record can outlive the collider it names, and a missed ray leaves the handle empty. These
// accessors then return null instead of following the handle.
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

// ---------------------------------------------------------------- 3D colliders

bool Collider::Overlaps(const Collider& o) const {
    // Picks the test by shape: two spheres compare centre distance with the sum of radii, a sphere
    // and another shape use the nearest point of that shape's world bounds, and the rest compare
    // bounds. A turned box therefore takes part with its axis-aligned bounds, which are larger
    // than the box.
    auto* sa = dynamic_cast<const SphereCollider*>(this);
    auto* sb = dynamic_cast<const SphereCollider*>(&o);
    if (sa && sb) {
        float r = sa->worldRadius() + sb->worldRadius();
        return (sa->worldCenter() - sb->worldCenter()).magnitude() <= r;
    }
    if (sa || sb) {
        // Sorts the pair into sphere and other, so the result does not depend on which side asked.
        const SphereCollider* s = sa ? sa : sb;
        const Collider* other = sa ? &o : this;
        Vector3 c = s->worldCenter();
        return (ClosestOnBounds(other->bounds(), c) - c).magnitude() <= s->worldRadius();
    }
    return bounds().Intersects(o.bounds());
}

// Reports to this collider's own object only; the other collider does the same for its side in its
// own step. Exits go out first, then enters and stays.
void Collider::FixedUpdate() {
    Handle<Collider> self(this);
    GameObject* go = gameObject();
    std::vector<Touch> now;
    for (Collider* c : LiveColliders<Collider>()) {
        // Colliders on the same object never touch each other, so an object built from several
        // shapes raises no events against itself.
        if (c == this || c->gameObject() == go || !Overlaps(*c)) continue;
        now.push_back({Handle<Collider>(c), isTrigger || c->isTrigger});
    }
    // The trigger flag is part of the match. If isTrigger changes during a contact, the old kind
    // gets an exit and the new kind an enter.
    auto had = [](const std::vector<Touch>& list, const Touch& t) {
        return std::any_of(list.begin(), list.end(), [&](const Touch& x) { return x.other == t.other && x.trigger == t.trigger; });
    };
    // The new list is stored before any event goes out, and the loops run over local copies. A
    // receiver may disable this collider, and OnDisable clears touching_; storing afterwards would
    // bring the cleared contacts back, and looping over touching_ itself would break when it is
    // emptied.
    auto before = touching_;
    touching_ = now;
    // Builds an approximate contact from the two bounds: the point of this box nearest the other's
    // centre, and a normal pointing from the other towards this one. With this centred at (0, 1,
    // 0), extents 0.5, and the other at the origin, the point is (0, 0.5, 0) and the normal (0, 1,
    // 0).
    auto contact = [this](Collider* other) {
        Collision c;
        c.collider = Handle<Collider>(other);
        Vector3 p = ClosestOnBounds(bounds(), other->bounds().center);
        c.contacts.push_back({p, (bounds().center - other->bounds().center).normalized()});
        return c;
    };
    for (auto& t : before) {
        // A receiver may have destroyed this collider. Its members must not be used after that, so
        // the remaining events are dropped.
        if (!self) return;
        if (had(now, t)) continue;
        Collider* other = t.other.get();  // may be gone: exit still goes out
        if (t.trigger) Physics::SendTriggerExit(go, other);
        else {
            // An exit record names the other collider but carries no contact points, since the
            // shapes no longer touch.
            Collision c;
            c.collider = t.other;
            Physics::SendCollisionExit(go, c);
        }
    }
    for (auto& t : now) {
        if (!self) return;
        Collider* other = t.other.get();
        // Destroyed by an earlier receiver in this step; unlike an exit, an enter or stay needs a
        // live collider to measure against.
        if (!other) continue;
        bool began = !had(before, t);
        if (t.trigger) began ? Physics::SendTriggerEnter(go, other) : Physics::SendTriggerStay(go, other);
        else began ? Physics::SendCollisionEnter(go, contact(other)) : Physics::SendCollisionStay(go, contact(other));
    }
}

// Fields: isTrigger, center [x, y, z].
void Collider::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "isTrigger", isTrigger);
    fields::Vec3(f, "center", center);
}

// Moves the eight corners to world space and takes their least and greatest coordinates, so
// rotation and mirrored scale are covered and the extents never come out negative.
Bounds BoxCollider::bounds() const {
    Vector3 h = size * 0.5f;
    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the side on x, y and z: i = 5 is binary 101, which gives
        // +x, -y, +z.
        Vector3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y), center.z + ((i & 4) ? h.z : -h.z)};
        Vector3 w = transform()->TransformPoint(local);
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
    }
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Slab test in the box's own space; the ray parameter is the same in both spaces.
    Transform* t = transform();
    // Subtracting the two transformed points cancels the translation and leaves the direction in
    // local units. It is not normalised, so that a parameter found here still measures along the
    // world ray. hit is written only on success.
    Vector3 o = t->InverseTransformPoint(ray.origin) - center;
    Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - center - o;
    Vector3 h = size * 0.5f;
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 0;
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces, so dividing would blow up. It either lies
        // between them for its whole length or misses the box.
        if (std::abs(dc[i]) < 1e-9f) {
            if (oc[i] < -hc[i] || oc[i] > hc[i]) return false;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        float s = -1;
        // A ray heading in the negative direction enters through the positive face, hence the swap
        // and the outward sign +1.
        if (t1 > t2) { std::swap(t1, t2); s = 1; }
        // The entry into the box is the latest of the three slab entries, and its axis gives the
        // face hit. For a unit box at the origin and a ray from (-3, 0, 0) along +x, t1 is 2.5 and
        // t2 is 3.5, giving distance 2.5 and normal (-1, 0, 0).
        if (t1 > tmin) { tmin = t1; axis = i; sign = s; }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // The whole box lies behind the origin. If only the entry does, the origin is inside and the
    // hit is reported at distance 0.
    if (tmax < 0) return false;
    float dist = tmin >= 0 ? tmin : 0;
    if (dist > maxDistance) return false;
    hit.distance = dist;
    hit.point = ray.GetPoint(dist);
    Vector3 n{0, 0, 0};
    if (axis == 0) n.x = sign;
    if (axis == 1) n.y = sign;
    if (axis == 2) n.z = sign;
    hit.normal = (t->rotation() * n).normalized();
    hit.collider = Handle<Collider>(const_cast<BoxCollider*>(this));
    return true;
}

void BoxCollider::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Collider::Deserialize(f, ctx);
    fields::Vec3(f, "size", size);
}

// A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale (1,
// 2, -4) gives 2.
float SphereCollider::worldRadius() const { return radius * MaxAbs(transform()->lossyScale()); }
Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }
Bounds SphereCollider::bounds() const {
    float r = worldRadius();
    return {worldCenter(), {r, r, r}};
}

// Solves t*t + 2*b*t + cc = 0 for the points at distance r from the centre. The squared length of
// the direction is left out, so the formula holds for a unit direction. From (-3, 0, 0) along +x
// at a sphere of radius 0.5 at the origin, b = -3, cc = 8.75, disc = 0.25 and t = 2.5.
bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    Vector3 c = worldCenter();
    float r = worldRadius();
    Vector3 oc = ray.origin - c;
    float b = Vector3::Dot(oc, ray.direction);
    float cc = Vector3::Dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float s = std::sqrt(disc);
    float t = -b - s;
    // cc <= 0 means the origin is inside, which counts as a hit at 0. From outside, a negative
    // near root means the far one is negative too, and the next line rejects it.
    if (t < 0) t = cc <= 0 ? 0 : -b + s;
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - c).normalized();
    hit.collider = Handle<Collider>(const_cast<SphereCollider*>(this));
    return true;
}

void SphereCollider::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Collider::Deserialize(f, ctx);
    fields::Get(f, "radius", radius);
}

// ---------------------------------------------------------------- 2D colliders

bool Collider2D::Overlaps(const Collider2D& o) const {
    auto* ca = dynamic_cast<const CircleCollider2D*>(this);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&o);
    if (ca && cb) return (ca->worldCenter() - cb->worldCenter()).magnitude() <= ca->worldRadius() + cb->worldRadius();
    if (ca || cb) {
        const CircleCollider2D* c = ca ? ca : cb;
        const Collider2D* other = ca ? &o : this;
        Vector2 p = c->worldCenter();
        return (Closest2D(other->worldRect(), p) - p).magnitude() <= c->worldRadius();
    }
    Rect a = worldRect(), b = o.worldRect();
    return a.xMin() <= b.xMax() && a.xMax() >= b.xMin() && a.yMin() <= b.yMax() && a.yMax() >= b.yMin();
}

// Follows the same steps as Collider::FixedUpdate, including storing the new list before sending
// and checking self before each event.
void Collider2D::FixedUpdate() {
    Handle<Collider2D> self(this);
    GameObject* go = gameObject();
    std::vector<Touch> now;
    for (Collider2D* c : LiveColliders<Collider2D>()) {
        if (c == this || c->gameObject() == go || !Overlaps(*c)) continue;
        now.push_back({Handle<Collider2D>(c), isTrigger || c->isTrigger});
    }
    auto had = [](const std::vector<Touch>& list, const Touch& t) {
        return std::any_of(list.begin(), list.end(), [&](const Touch& x) { return x.other == t.other && x.trigger == t.trigger; });
    };
    auto before = touching_;
    touching_ = now;
    auto contact = [this](Collider2D* other) {
        Collision2D c;
        c.collider = Handle<Collider2D>(other);
        // The 2D record also names this side's collider, which tells a receiver which of its
        // object's shapes was touched.
        c.otherCollider = Handle<Collider2D>(this);
        Vector2 p = Closest2D(worldRect(), other->worldRect().center());
        Vector2 n = worldRect().center() - other->worldRect().center();
        c.contacts.push_back({Vector3(p), Vector3(n).normalized()});
        return c;
    };
    for (auto& t : before) {
        if (!self) return;
        if (had(now, t)) continue;
        // The handle is empty if the other collider was destroyed, so receivers of a trigger exit
        // must be ready for null.
        if (t.trigger) Physics2D::SendTriggerExit(go, t.other.get());
        else {
            Collision2D c;
            c.collider = t.other;
            c.otherCollider = Handle<Collider2D>(this);
            Physics2D::SendCollisionExit(go, c);
        }
    }
    for (auto& t : now) {
        if (!self) return;
        Collider2D* other = t.other.get();
        if (!other) continue;
        bool began = !had(before, t);
        if (t.trigger) began ? Physics2D::SendTriggerEnter(go, other) : Physics2D::SendTriggerStay(go, other);
        else began ? Physics2D::SendCollisionEnter(go, contact(other)) : Physics2D::SendCollisionStay(go, contact(other));
    }
}

// Fields: isTrigger, offset [x, y].
void Collider2D::Deserialize(const nlohmann::json& f, SerializationContext&) {
    fields::Get(f, "isTrigger", isTrigger);
    fields::Vec2(f, "offset", offset);
}

Rect BoxCollider2D::worldRect() const {
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    Vector3 c = t->TransformPoint({offset.x, offset.y, 0});
    // The absolute value keeps a mirrored object's rectangle the right way round, which the
    // clamping in Closest2D relies on. Size (1, 1) with scale (-2, 3) centred on the origin gives
    // x -1, y -1.5, width 2, height 3.
    float w = std::abs(size.x * s.x), h = std::abs(size.y * s.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}
bool BoxCollider2D::OverlapPoint(const Vector2& p) const {
    Rect r = worldRect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}
void BoxCollider2D::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Collider2D::Deserialize(f, ctx);
    fields::Vec2(f, "size", size);
}

Vector2 CircleCollider2D::worldCenter() const {
    Vector3 c = transform()->TransformPoint({offset.x, offset.y, 0});
    return {c.x, c.y};
}
float CircleCollider2D::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    // z scale is ignored, as the circle lies in the x-y plane; the larger of the other two keeps
    // it round.
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}
Rect CircleCollider2D::worldRect() const {
    Vector2 c = worldCenter();
    float r = worldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}
bool CircleCollider2D::OverlapPoint(const Vector2& p) const { return (p - worldCenter()).magnitude() <= worldRadius(); }
void CircleCollider2D::Deserialize(const nlohmann::json& f, SerializationContext& ctx) {
    Collider2D::Deserialize(f, ctx);
    fields::Get(f, "radius", radius);
}

// ---------------------------------------------------------------- queries

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    for (Collider* c : LiveColliders<Collider>()) {
        if (!InMask(c, layerMask) || (c->isTrigger && !queriesHitTriggers)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) out.push_back(h);
    }
    // Hits at equal distance keep the order in which the colliders were found.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // Gathers and sorts all hits to take the first, so it costs as much as RaycastAll. On a miss,
    // hit keeps what the caller had in it.
    auto all = RaycastAll(ray, maxDistance, layerMask);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int layerMask) {
    // Slab test against each shape's box; circles are then met exactly.
    RaycastHit2D best;
    Ray2D ray(origin, direction);
    float bestDist = distance;
    for (Collider2D* c : LiveColliders<Collider2D>()) {
        if (!InMask(c, layerMask) || (c->isTrigger && !queriesHitTriggers)) continue;
        Rect r = c->worldRect();
        // entry distance into the bounding box (slab test)
        float tmin = 0, tmax = distance;
        const float o[2] = {ray.origin.x, ray.origin.y}, d[2] = {ray.direction.x, ray.direction.y};
        const float lo[2] = {r.xMin(), r.yMin()}, hi[2] = {r.xMax(), r.yMax()};
        bool miss = false;
        for (int i = 0; i < 2 && !miss; ++i) {
            if (std::abs(d[i]) < 1e-9f) {
                if (o[i] < lo[i] || o[i] > hi[i]) miss = true;
                continue;
            }
            float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) miss = true;
        }
        if (miss) continue;
        float hitAt = -1;
        if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
            Vector2 oc = ray.origin - circle->worldCenter();
            float b = oc.x * ray.direction.x + oc.y * ray.direction.y;
            float cc = oc.x * oc.x + oc.y * oc.y - circle->worldRadius() * circle->worldRadius();
            float disc = b * b - cc;
            // The ray can cross a corner of the circle's box and still pass the circle itself.
            if (disc < 0) continue;
            // As in the sphere test, an origin inside hits at 0 and the direction is taken as unit
            // length. A negative near root leaves hitAt at -1, so the circle is skipped.
            float t = cc <= 0 ? 0 : -b - std::sqrt(disc);
            if (t >= 0) hitAt = t;
        } else {
            hitAt = tmin;
        }
        // Only a strictly farther hit is refused, so among equal distances the collider found last
        // wins.
        if (hitAt < 0 || hitAt > bestDist) continue;
        bestDist = hitAt;
        best = {};
        best.collider = Handle<Collider2D>(c);
        best.distance = hitAt;
        best.point = ray.GetPoint(hitAt);
        best.fraction = std::isinf(distance) ? 0 : hitAt / distance;
        // The normal is the reversed ray direction, not the direction of the surface that was hit.
        best.normal = (ray.direction * -1.0f);
    }
    return best;
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    std::vector<RaycastHit2D> out;
    for (Collider2D* c : LiveColliders<Collider2D>()) {
        if (!InMask(c, layerMask) || (c->isTrigger && !queriesHitTriggers)) continue;
        float z = c->transform()->position().z;
        float t;
        // A ray parallel to the collider planes can only meet one it already lies in, and then at
        // its origin.
        if (std::abs(ray.direction.z) < 1e-9f) {
            if (std::abs(ray.origin.z - z) > 1e-6f) continue;
            t = 0;
        } else {
            // Ray parameter at which the ray reaches the collider's plane. From z = -10 with
            // direction z 0.5, a collider at z = 0 is reached at 20.
            t = (z - ray.origin.z) / ray.direction.z;
        }
        if (t < 0 || t > distance) continue;
        Vector3 p = ray.GetPoint(t);
        if (!c->OverlapPoint({p.x, p.y})) continue;
        RaycastHit2D h;
        h.collider = Handle<Collider2D>(c);
        h.distance = t;
        h.point = {p.x, p.y};
        h.fraction = std::isinf(distance) ? 0 : t / distance;
        h.normal = {0, 0};
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return out;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    auto all = GetRayIntersectionAll(ray, distance, layerMask);
    // An empty record converts to false, which is how callers recognise a miss.
    return all.empty() ? RaycastHit2D{} : all.front();
}

// ---------------------------------------------------------------- event delivery

void Physics::SendCollisionEnter(GameObject* t, const Collision& c) { Deliver<ICollisionReceiver>(t, "OnCollisionEnter", [&](auto* r) { r->OnCollisionEnter(c); }); }
// The text names the event in stack frames and logs, while the lambda makes the call, so the two
// must be kept in step. Capturing by reference is fine because Deliver finishes before returning.
void Physics::SendCollisionStay(GameObject* t, const Collision& c) { Deliver<ICollisionReceiver>(t, "OnCollisionStay", [&](auto* r) { r->OnCollisionStay(c); }); }
void Physics::SendCollisionExit(GameObject* t, const Collision& c) { Deliver<ICollisionReceiver>(t, "OnCollisionExit", [&](auto* r) { r->OnCollisionExit(c); }); }
void Physics::SendTriggerEnter(GameObject* t, Collider* o) { Deliver<ITriggerReceiver>(t, "OnTriggerEnter", [&](auto* r) { r->OnTriggerEnter(o); }); }
void Physics::SendTriggerStay(GameObject* t, Collider* o) { Deliver<ITriggerReceiver>(t, "OnTriggerStay", [&](auto* r) { r->OnTriggerStay(o); }); }
void Physics::SendTriggerExit(GameObject* t, Collider* o) { Deliver<ITriggerReceiver>(t, "OnTriggerExit", [&](auto* r) { r->OnTriggerExit(o); }); }
// The 2D events go to their own interfaces; a component that implements just the 3D ones does not
// receive them.
void Physics2D::SendCollisionEnter(GameObject* t, const Collision2D& c) { Deliver<ICollision2DReceiver>(t, "OnCollisionEnter2D", [&](auto* r) { r->OnCollisionEnter2D(c); }); }
void Physics2D::SendCollisionStay(GameObject* t, const Collision2D& c) { Deliver<ICollision2DReceiver>(t, "OnCollisionStay2D", [&](auto* r) { r->OnCollisionStay2D(c); }); }
void Physics2D::SendCollisionExit(GameObject* t, const Collision2D& c) { Deliver<ICollision2DReceiver>(t, "OnCollisionExit2D", [&](auto* r) { r->OnCollisionExit2D(c); }); }
void Physics2D::SendTriggerEnter(GameObject* t, Collider2D* o) { Deliver<ITrigger2DReceiver>(t, "OnTriggerEnter2D", [&](auto* r) { r->OnTriggerEnter2D(o); }); }
void Physics2D::SendTriggerStay(GameObject* t, Collider2D* o) { Deliver<ITrigger2DReceiver>(t, "OnTriggerStay2D", [&](auto* r) { r->OnTriggerStay2D(o); }); }
void Physics2D::SendTriggerExit(GameObject* t, Collider2D* o) { Deliver<ITrigger2DReceiver>(t, "OnTriggerExit2D", [&](auto* r) { r->OnTriggerExit2D(o); }); }

void MouseEvents::Send(GameObject* target, Kind kind) {
    // Indexed by the value of Kind, so the order must match the enum: Drag is 3 and gives
    // OnMouseDrag. A new kind needs an entry here and a case below.
    static const char* names[] = {"OnMouseEnter", "OnMouseOver", "OnMouseDown", "OnMouseDrag", "OnMouseUp", "OnMouseExit", "OnMouseUpAsButton"};
    Deliver<IMouseReceiver>(target, names[static_cast<int>(kind)], [kind](IMouseReceiver* r) {
        switch (kind) {
        case Kind::Enter: r->OnMouseEnter(); break;
        case Kind::Over: r->OnMouseOver(); break;
        case Kind::Down: r->OnMouseDown(); break;
        case Kind::Drag: r->OnMouseDrag(); break;
        case Kind::Up: r->OnMouseUp(); break;
        case Kind::Exit: r->OnMouseExit(); break;
        case Kind::UpAsButton: r->OnMouseUpAsButton(); break;
        }
    });
}

GameObject* MouseEvents::Pick(const Vector2& sp) {
    auto cams = Camera::allCameras();
    // Highest depth first, on a local copy of the list. A camera whose viewport holds the point
    // but whose ray hits nothing passes the search on to the next one.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cams) {
        if (!cam->pixelRect().Contains(sp)) continue;
        Ray ray = cam->ScreenPointToRay({sp.x, sp.y, 0});
        // Limits the search to the depth between the clip planes: near 0.3 and far 1000 give
        // 999.7.
        float far = cam->farClipPlane - cam->nearClipPlane;
        RaycastHit h3;
        bool has3 = Physics::Raycast(ray, h3, far, cam->cullingMask);
        RaycastHit2D h2 = Physics2D::GetRayIntersection(ray, far, cam->cullingMask);
        // At equal distance the 3D collider wins over the 2D one.
        if (has3 && (!h2 || h3.distance <= h2.distance)) return h3.collider->gameObject();
        if (h2) return h2.collider->gameObject();
    }
    return nullptr;
}

}  // namespace engine
