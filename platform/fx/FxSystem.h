#pragma once
// Steps every particle system once per fixed step, after the physics step
// (so particles test against this step's collider poses), and delivers the
// particle-collision callbacks once all systems have moved.
//
// Cost: each colliding system with live particles asks the physics for the
// colliders near its paths (its broadphase, so the rest of the scene costs
// nothing); a particle queries physics only when its path over the step
// crosses the bounds of one of them, so particles in open air cost a few box
// tests each.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/World.h"

namespace cordon {

class Collider;
class ParticleSystem;
class Rigidbody;

class FxSystem : public WorldSystem {
public:
    explicit FxSystem(World& world);

    void FixedStep(World& world, float dt) override;
    // After physics (-100), so this step's poses are in place.
    int Priority() const override { return 10; }

    void Register(ParticleSystem* ps);
    void Unregister(ParticleSystem* ps);

    // Physics queries made in the last step (for benchmarks and tests).
    size_t LastStepQueries() const { return queries_; }

private:
    struct Bounds {
        Vector3 min, max;
    };
    struct ColliderEntry {
        Collider* collider;
        Bounds bounds;
        bool trigger;
    };
    struct Hit {
        Handle<ParticleSystem> system;
        Handle<GameObject> systemObject;
        Handle<GameObject> colliderObject;
        Handle<GameObject> bodyObject;  // empty when the collider has no body
    };

    void GatherColliders(const Vector3& min, const Vector3& max);
    Bounds BoundsOf(Collider& c);
    void Simulate(ParticleSystem& ps, float dt);
    void Deliver();

    World* world_;
    std::vector<ParticleSystem*> systems_;
    std::vector<ColliderEntry> colliders_;
    std::vector<Collider*> near_;
    // Local bounds of triangle meshes, by collider slot and mesh revision.
    struct MeshBounds {
        uint64_t revision;
        Bounds local;
    };
    std::unordered_map<uint64_t, MeshBounds> meshBounds_;
    std::vector<Hit> hits_;
    std::vector<const ColliderEntry*> candidates_, ignoredNear_;
    std::vector<uint8_t> dead_;
    size_t queries_ = 0;
};

}  // namespace cordon
