/*
 * Moves each registered system's particles by one fixed step, kills those whose path meets a
 * collider, and notifies the objects involved. Simulate takes a system through ageing, gravity and
 * a coarse test against padded world boxes, then makes an exact physics query for the paths that
 * cross one. The scratch lists are refilled per system, while hits_ collects across systems.
 * Deliver empties it after the last system has moved, so callbacks don't run in the middle of a
 * simulation.
 */
#include "platform/fx/FxSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace cordon {

namespace {

constexpr float kPad = 0.01f;
constexpr float kHuge = std::numeric_limits<float>::max();

bool Overlaps(const Vector3& amin, const Vector3& amax, const Vector3& bmin, const Vector3& bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

// Slab test of the segment a->b against a box.
bool SegmentHitsBox(const Vector3& a, const Vector3& b, const Vector3& bmin, const Vector3& bmax) {
    // t0 to t1 is the part of the segment inside the slabs seen so far, as fractions of its
    // length. On one axis, going from 0 to 10 against a slab of 2 to 4 narrows it to 0.2 to 0.4.
    float t0 = 0, t1 = 1;
    const Vector3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < bmin[i] || a[i] > bmax[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float ta = (bmin[i] - a[i]) * inv, tb = (bmax[i] - a[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

void SendParticleCollision(World& world, GameObject& target, GameObject& other) {
    if (target.IsDestroyed() || !target.activeInHierarchy()) return;
    // Callbacks run over a copy, since one that adds a component could change the list being
    // walked; a component added that way isn't called in this delivery.
    std::vector<Component*> receivers;
    for (const auto& c : target.Components()) receivers.push_back(c.get());
    for (Component* c : receivers) {
        // A receiver may deactivate or destroy things; destroys wait for the
        // end of the frame, so the pointers stay good.
        if (c->IsDestroyed() || !target.activeInHierarchy()) continue;
        world.SafeCall(*c, "OnParticleCollision", [c, &other] { c->OnParticleCollision(other); });
    }
}

}  // namespace

FxSystem::FxSystem(World& world) : world_(&world) {}

void FxSystem::Register(ParticleSystem* ps) {
    if (std::find(systems_.begin(), systems_.end(), ps) == systems_.end()) systems_.push_back(ps);
}

void FxSystem::Unregister(ParticleSystem* ps) { std::erase(systems_, ps); }

FxSystem::Bounds FxSystem::BoundsOf(Collider& c) {
    const Transform& t = c.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Vector3 s = glm::abs(t.lossyScale());
    const float smax = std::max({s.x, s.y, s.z});
    const glm::mat3 r = glm::mat3_cast(rot);
    // World box around a rotated one: each world axis sums the absolute shares of the three half
    // extents. A unit cube turned 45 degrees about y reaches 0.707 * 0.5 + 0.707 * 0.5 = 0.707
    // along x, 0.717 with the pad. `scale` sizes the extents, while the offset of the centre takes
    // the real scale s.
    auto box = [&](const Vector3& localMin, const Vector3& localMax, const Vector3& scale) {
        const Vector3 centre = pos + rot * (((localMin + localMax) * 0.5f + c.center) * s);
        const Vector3 h = (localMax - localMin) * 0.5f * scale;
        const Vector3 e = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z + Vector3{kPad};
        return Bounds{centre - e, centre + e};
    };
    if (auto* b = dynamic_cast<BoxCollider*>(&c)) return box(-b->size.get() * 0.5f, b->size.get() * 0.5f, s);
    if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
        const Vector3 centre = pos + rot * (c.center * s);
        const float rr = sp->radius.get() * smax + kPad;
        return {centre - Vector3{rr}, centre + Vector3{rr}};
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
        Vector3 h{cap->radius.get()};
        const int axis = std::clamp(cap->direction.get(), 0, 2);
        // A capsule shorter than its diameter falls back to the radius: radius 0.5 with height 0.6
        // gives 0.5, not 0.3.
        h[axis] = std::max(cap->height * 0.5f, cap->radius.get());
        return box(-h, h, Vector3{smax});
    }
    if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
        switch (m->primitive) {
            case MeshPrimitive::Cube: return box(Vector3{-0.5f}, Vector3{0.5f}, s);
            case MeshPrimitive::Plane: return box({-5, 0, -5}, {5, 0, 5}, s);
            case MeshPrimitive::Quad: return box({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, s);
            case MeshPrimitive::None: break;
        }
        const SlotId id = m->Slot();
        // Index in the upper half, generation in the lower, so a collider that takes over a slot
        // under a new generation doesn't find its predecessor's bounds.
        const uint64_t key = (uint64_t{id.index} << 32) | id.generation;
        auto it = meshBounds_.find(key);
        // The cached box is local, so moving, turning or scaling the collider keeps it valid; a
        // different mesh revision makes the vertices be walked again.
        if (it == meshBounds_.end() || it->second.revision != m->MeshRevision()) {
            Bounds local{Vector3{kHuge}, Vector3{-kHuge}};
            for (const Vector3& v : m->vertices) {
                local.min = glm::min(local.min, v);
                local.max = glm::max(local.max, v);
            }
            // With no vertices the box is still inside out, and max - min would overflow to minus
            // infinity; a point at the local origin replaces it.
            if (m->vertices.empty()) local = {Vector3{0}, Vector3{0}};
            it = meshBounds_.insert_or_assign(key, MeshBounds{m->MeshRevision(), local}).first;
        }
        return box(it->second.local.min, it->second.local.max, s);
    }
    // A shape we do not know: never rule it out.
    return {Vector3{-kHuge}, Vector3{kHuge}};
}

void FxSystem::GatherColliders(const Vector3& min, const Vector3& max) {
    colliders_.clear();
    near_.clear();
    PhysicsWorld* pw = world_->FindSystem<PhysicsWorld>();
    if (!pw) return;
    pw->CollidersNear(min, max, near_);
    for (Collider* c : near_)
        if (c->enabled() && c->IsRegistered()) colliders_.push_back({c, BoundsOf(*c), c->isTrigger});
}

void FxSystem::FixedStep(World&, float dt) {
    queries_ = 0;
    // Systems only add and remove themselves from their enable and disable
    // steps, which no particle step runs: the list is stable under the walk.
    // Nor does a particle step move or change anything the physics sees, so
    // the paths' queries sync the physics once, not once each.
    {
        // Ends at the closing brace, before Deliver, because callbacks may move things and the
        // batch relies on nothing moving.
        std::optional<PhysicsWorld::QueryBatch> batch;
        if (PhysicsWorld* pw = world_->FindSystem<PhysicsWorld>()) batch.emplace(*pw);
        for (ParticleSystem* ps : systems_) Simulate(*ps, dt);
    }
    Deliver();
}

void FxSystem::Simulate(ParticleSystem& ps, float dt) {
    ps.AdvanceClock(dt);
    std::vector<Particle>& parts = ps.Particles();
    if (parts.empty()) return;
    Vector3 gravity{0, -9.81f, 0};
    if (PhysicsWorld* pw = world_->FindSystem<PhysicsWorld>()) gravity = pw->gravity();
    const Vector3 dv = gravity * ps.gravityModifier * dt;

    std::erase_if(parts, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    if (!ps.collision.enabled) {
        for (Particle& p : parts) {
            p.velocity += dv;
            p.position += p.velocity * dt;
        }
        return;
    }

    // Bounds of every path this step, to find the colliders near the spray.
    Vector3 umin{kHuge}, umax{-kHuge};
    for (Particle& p : parts) {
        // Gravity goes in here once; the loops below reuse this velocity without adding dv again,
        // so they arrive at the same `next`.
        p.velocity += dv;
        const Vector3 next = p.position + p.velocity * dt;
        umin = glm::min(umin, glm::min(p.position, next));
        umax = glm::max(umax, glm::max(p.position, next));
    }
    GatherColliders(umin, umax);
    const bool triggers = ps.collision.collidesWithTriggers;
    GameObject& self = ps.gameObject();
    Rigidbody* ownBody = ps.GetComponentInParent<Rigidbody>();
    auto ignored = [&](Collider* c) {
        if (&c->gameObject() == &self || c->transform().IsChildOf(self.transform())) return true;
        // Without the ownBody test, a system with no body would match every collider that has
        // none, and its particles would pass through them.
        return ownBody && c->attachedRigidbody() == ownBody;
    };
    candidates_.clear();
    ignoredNear_.clear();
    for (const ColliderEntry& e : colliders_) {
        if ((e.trigger && !triggers) || !Overlaps(e.bounds.min, e.bounds.max, umin, umax)) continue;
        (ignored(e.collider) ? ignoredNear_ : candidates_).push_back(&e);
    }
    if (candidates_.empty()) {
        for (Particle& p : parts) p.position += p.velocity * dt;
        return;
    }

    dead_.assign(parts.size(), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        Particle& p = parts[i];
        const Vector3 next = p.position + p.velocity * dt;
        auto crosses = [&](const ColliderEntry* e) {
            return SegmentHitsBox(p.position, next, e->bounds.min, e->bounds.max);
        };
        // A particle that stays put skips the query, which also keeps a zero path out of the d /
        // len below.
        if (next == p.position || std::none_of(candidates_.begin(), candidates_.end(), crosses)) {
            p.position = next;
            continue;
        }
        Collider* hit = nullptr;
        RaycastHit h;
        ++queries_;
        // Linecast reports one hit, so an own collider in front could hide a foreign one behind
        // it. When the path crosses the box of an ignored collider, all hits are fetched and
        // sorted by distance, and the first that isn't ignored counts.
        const bool nearOwn = std::any_of(ignoredNear_.begin(), ignoredNear_.end(), crosses);
        if (!nearOwn && Linecast(*world_, p.position, next, &h, triggers) && h.collider && !ignored(h.collider)) {
            hit = h.collider;
        } else if (nearOwn) {
            const Vector3 d = next - p.position;
            const float len = math::Magnitude(d);
            std::vector<RaycastHit> all = RaycastAll(*world_, p.position, d / len, len, triggers);
            std::sort(all.begin(), all.end(),
                      [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
            for (const RaycastHit& r : all)
                if (r.collider && !ignored(r.collider)) {
                    hit = r.collider;
                    break;
                }
        }
        if (!hit) {
            p.position = next;
            continue;
        }
        dead_[i] = 1;
        if (!ps.collision.sendCollisionMessages) continue;
        Rigidbody* body = hit->attachedRigidbody();
        GameObject* hitObject = body ? &body->gameObject() : &hit->gameObject();
        // One record per system and hit object in a step: 200 drops on one vehicle, even on
        // different colliders of its body, leave one. The first collider hit is the one recorded.
        const bool seen = std::any_of(hits_.begin(), hits_.end(), [&](const Hit& x) {
            GameObject* xo = x.bodyObject ? x.bodyObject.Get() : x.colliderObject.Get();
            return x.system.Get() == &ps && xo == hitObject;
        });
        if (!seen)
            hits_.push_back({Handle<ParticleSystem>(&ps), Handle<GameObject>(&self),
                             Handle<GameObject>(&hit->gameObject()),
                             body ? Handle<GameObject>(&body->gameObject()) : Handle<GameObject>()});
    }
    // Closes the gaps in order: flags 0, 1, 0, 1 keep particles 0 and 2 and leave w at 2.
    size_t w = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!dead_[i]) parts[w++] = parts[i];
    parts.resize(w);
}

void FxSystem::Deliver() {
    if (hits_.empty()) return;
    const std::vector<Hit> hits = std::move(hits_);
    hits_.clear();
    // Handles are resolved at each turn, since an earlier callback may have affected the objects.
    // If the body is gone, the collider's object stands in for it.
    for (const Hit& h : hits) {
        GameObject* so = h.systemObject.Get();
        GameObject* co = h.colliderObject.Get();
        GameObject* bo = h.bodyObject.Get();
        if (!so || !co) continue;
        SendParticleCollision(*world_, *co, *so);
        if (bo && bo != co) SendParticleCollision(*world_, *bo, *so);
        SendParticleCollision(*world_, *so, bo ? *bo : *co);
    }
}

}  // namespace cordon
