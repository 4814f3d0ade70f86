/*
 * Answers ray, swept-sphere and sphere-overlap questions by running Bullet's own tests over the
 * physics world. Linecast hands its segment to Raycast; the other query functions call
 * SyncForQuery before they touch the Bullet world, then run one test with a callback struct. The
 * callback turns objects away at the broad phase through QueryNeeds and maps what was hit back to
 * a Collider through the object's ObjectOwner. Ray and sweep hits arrive as fractions of the path,
 * which the query function turns into distances.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsImpl.h"

namespace cordon {

using detail::FromBt;
using detail::OwnerOf;
using detail::ToBt;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

namespace {
// Far enough for any scene, near enough for float precision in Bullet.
constexpr float kMaxRay = 1e5f;

// An object with no ObjectOwner is refused, and HitCollider counts on that when it follows the
// pointer unchecked. A null `ignore` switches the body test off, so colliders without a body are
// not taken for a match.
bool Accept(const btCollisionObject* o, bool includeTriggers, const Rigidbody* ignore) {
    const auto* own = OwnerOf(o);
    if (!own) return false;
    if (own->trigger && !includeTriggers) return false;
    return !(ignore && own->body == ignore);
}

// The broad-phase test every query callback makes: the proxy takes part in
// queries and its collider is one the query accepts.
bool QueryNeeds(const btBroadphaseProxy* p, bool includeTriggers, const Rigidbody* ignore) {
    // Stands in for Bullet's usual two-way group and mask test. The mask comes first, so a proxy
    // without the query bit is dropped before its owner is read.
    return (p->m_collisionFilterMask & detail::kGroupQuery) &&
           Accept(static_cast<const btCollisionObject*>(p->m_clientObject), includeTriggers, ignore);
}

// The collider a hit landed on: the compound child (or mesh triangle) the
// shape info names, or the object's only collider.
Collider* HitCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    // Without shape info the index is -1, which names no compound child, so only an owner with a
    // single collider gives a result. A mesh's triangle number does no harm: ColliderFor answers
    // with the single collider before it looks at the index.
    return OwnerOf(o)->ColliderFor(info ? info->m_triangleIndex : -1);
}

btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool normalInWorld) {
    return normalInWorld ? n : o->getWorldTransform().getBasis() * n;
}

// Keeps the nearest hit. Bullet passes over candidates beyond m_closestHitFraction, so lowering it
// with each accepted hit makes the last one stored the closest.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    bool triggers;
    const Rigidbody* ignore;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
    ClosestRay(bool t, const Rigidbody* i) : triggers(t), ignore(i) { m_collisionFilterGroup = detail::kGroupQuery; }
    bool needsCollision(btBroadphaseProxy* p) const override { return QueryNeeds(p, triggers, ignore); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        hit = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld);
        return r.m_hitFraction;
    }
};

// Collects hits without shortening the ray. Repeats are kept: a ray that enters and leaves a mesh
// collider can list it twice.
struct AllRays : btCollisionWorld::RayResultCallback {
    bool triggers;
    std::vector<std::pair<btScalar, RaycastHit>> hits;
    btVector3 from, to;
    AllRays(bool t, const btVector3& f, const btVector3& e) : triggers(t), from(f), to(e) {
        m_collisionFilterGroup = detail::kGroupQuery;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return QueryNeeds(p, triggers, nullptr); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = HitCollider(r.m_collisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit h;
        h.collider = c;
        // A fraction of 0.25 on a ray from x = 0 to x = 10 gives x = 2.5. RaycastAll fills in the
        // distance afterwards.
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = FromBt(WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld).normalized());
        hits.emplace_back(r.m_hitFraction, h);
        return m_closestHitFraction;  // keep looking
    }
};

struct SweepClosest : btCollisionWorld::ConvexResultCallback {
    bool triggers;
    Collider* hit = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    explicit SweepClosest(bool t) : triggers(t) { m_collisionFilterGroup = detail::kGroupQuery; }
    bool needsCollision(btBroadphaseProxy* p) const override { return QueryNeeds(p, triggers, nullptr); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Returning the old fraction lets the sweep go on to something farther along.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        Collider* c = HitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c) return m_closestHitFraction;
        hit = c;
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, Bullet gives this point in world space for a sweep, so unlike the
        // normal it needs no conversion.
        point = r.m_hitPointLocal;
        normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        return r.m_hitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    bool triggers;
    std::vector<Collider*> found;
    Overlaps(const btCollisionObject* p, bool t) : probe(p), triggers(t) {
        m_collisionFilterGroup = detail::kGroupQuery;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return QueryNeeds(p, triggers, nullptr); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Points still apart do not count; touching at exactly 0 does.
        if (cp.getDistance() > 0) return 0;
        // Bullet may order the pair either way round, so the probe is found by identity and the
        // index is taken from the other side, where it can name a compound child.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = firstIsProbe ? i1 : i0;
        if (const auto* own = OwnerOf(o))
            if (Collider* c = own->ColliderFor(index)) found.push_back(c);
        return 0;
    }
};

// Infinity becomes kMaxRay and longer finite lengths are cut to it: 250 stays 250, 1e9 becomes
// 1e5. Callers have already turned away zero, negative and NaN distances.
float RayLength(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRay) : kMaxRay; }
}  // namespace

std::vector<Collider*> OverlapSphere(World& world, const Vector3& centre, float radius, bool includeTriggers) {
    PhysicsWorld& pw = world.System<PhysicsWorld>();
    pw.SyncForQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Overlaps cb(&probe, includeTriggers);
    pw.Native().contactTest(&probe, cb);
    std::vector<Collider*>& out = cb.found;
    // A collider can turn up once per contact point. Sorting by registration serial puts its
    // repeats side by side, as std::unique needs, and makes the result's order independent of
    // Bullet's.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->native().serial < b->native().serial; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* out,
             bool includeTriggers, const Rigidbody* ignore) {
    const Vector3 dir = math::Normalize(direction);
    // The negated comparison makes a NaN distance fail too. `out` is left untouched here and on a
    // miss.
    if (dir == Vector3(0, 0, 0) || !(maxDistance > 0)) return false;
    PhysicsWorld& pw = world.System<PhysicsWorld>();
    pw.SyncForQuery();
    const float len = RayLength(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestRay cb(includeTriggers, ignore);
    pw.Native().rayTest(from, to, cb);
    if (!cb.hit) return false;
    if (out) {
        out->collider = cb.hit;
        // The fraction is of the clipped length, not of maxDistance: with infinity passed in, a
        // fraction of 0.001 means a distance of 100.
        out->distance = cb.m_closestHitFraction * len;
        out->point = origin + dir * out->distance;
        out->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

std::vector<RaycastHit> RaycastAll(World& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                                   bool includeTriggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = math::Normalize(direction);
    if (dir == Vector3(0, 0, 0) || !(maxDistance > 0)) return out;
    PhysicsWorld& pw = world.System<PhysicsWorld>();
    pw.SyncForQuery();
    const float len = RayLength(maxDistance);
    AllRays cb(includeTriggers, ToBt(origin), ToBt(origin + dir * len));
    pw.Native().rayTest(cb.from, cb.to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [f, h] : cb.hits) {
        h.distance = f * len;
        out.push_back(h);
    }
    return out;
}

// Raycast normalises the direction, so the length is passed separately. Equal ends give length 0
// and so no hit.
bool Linecast(World& world, const Vector3& start, const Vector3& end, RaycastHit* out, bool includeTriggers) {
    const float len = math::Distance(start, end);
    return Raycast(world, start, end - start, len, out, includeTriggers);
}

// The distance is how far the sphere's centre travels, while the point is where the surfaces meet:
// radius 1 sent straight at a wall 5 away gives a distance of about 4.
bool SphereCast(World& world, const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                RaycastHit* out, bool includeTriggers) {
    const Vector3 dir = math::Normalize(direction);
    if (dir == Vector3(0, 0, 0) || !(maxDistance > 0)) return false;
    PhysicsWorld& pw = world.System<PhysicsWorld>();
    pw.SyncForQuery();
    const float len = RayLength(maxDistance);
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
    SweepClosest cb(includeTriggers);
    pw.Native().convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) return false;
    if (out) {
        out->collider = cb.hit;
        out->distance = cb.m_closestHitFraction * len;
        out->point = FromBt(cb.point);
        out->normal = FromBt(cb.normal.normalized());
    }
    return true;
}

}  // namespace cordon
