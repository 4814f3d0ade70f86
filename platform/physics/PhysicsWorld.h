#pragma once
// The world's physics: one Bullet dynamics world stepped once per fixed step
// (World::FixedStep, after FixedUpdate), then trigger and collision callbacks.
//
// Per step, in order:
//   1. sync: membership changes (enabled/disabled bodies and colliders),
//      field changes, transforms moved by code since the last sync
//      (Transform::Version), accumulated forces
//   2. step listeners (vehicles)
//   3. Bullet step of exactly dt
//   4. dynamic bodies write their pose to their transforms
//   5. trigger enter/stay/exit and collision enter/exit, in pair order
//
// Callbacks go to every live component on the collider's object and, when
// different, on its body's object; components that are disabled still get
// them (so a handler can switch itself back on); inactive or destroyed
// objects get none. Deactivating or destroying a collider drops its pairs
// without exit; registering again inside a volume gives a fresh enter.

#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;
class btTransform;

namespace cordon {

class Collider;
class Rigidbody;

// Code that acts on bodies inside every step, after the sync and before the
// integration (vehicle controllers).
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    virtual void OnPhysicsStep(float dt) = 0;
};

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(World& world, float dt) override;
    int Priority() const override { return -100; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // Brings Bullet up to date with the scene now.
    void Sync();
    // What queries call: Sync plus broadphase bounds, skipped inside a step
    // (step listeners see the state the step was synced to).
    void SyncForQuery();

    // For a caller whose queries have no other code between them (a particle
    // step testing its paths): nothing can change the scene from one to the
    // next, so inside a batch only the first query syncs. Batches nest.
    class QueryBatch {
    public:
        explicit QueryBatch(PhysicsWorld& physics);
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        PhysicsWorld* physics_;
    };

    // Colliders whose shapes may reach into the box, found without a sync,
    // for callers that test bounds of their own: the static colliders whose
    // broadphase box meets it and the colliders of the bodies whose present
    // box meets it. When anything moved, joined or was destroyed since the
    // last sync (boxes may be out of date), every registered collider.
    void CollidersNear(const Vector3& min, const Vector3& max, std::vector<Collider*>& out);

    // The layer collision matrix over the colliders' object layers (0..31):
    // colliders on two layers that ignore each other never touch, push or
    // report. Every pair of layers meets until told otherwise; a change
    // takes effect at the next sync. Queries do not look at it.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void AddStepListener(PhysicsStepListener* l);
    void RemoveStepListener(PhysicsStepListener* l);

    btDiscreteDynamicsWorld& Native();
    World& world() const { return *world_; }
    uint64_t StepCount() const { return steps_; }

    // ---- used by the components
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    void Register(Collider& c);
    void Unregister(Collider& c);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class Rigidbody;
    friend class Collider;
    void CreateBody(Rigidbody& b);
    void UpdateMass(Rigidbody& b);
    void ApplyBodyFields(Rigidbody& b, bool force);
    void RebuildBodyShape(Rigidbody& b);
    Rigidbody* FindBodyFor(const Collider& c) const;
    btTransform LocalPose(const Collider& c, const Rigidbody& b) const;
    void Detach(Collider& c);
    void AttachTo(Collider& c, Rigidbody* body);
    void MakeStandalone(Collider& c, Rigidbody* body);
    void DropDestroyed();
    void CreatePendingBodies();
    void SyncColliders(bool fields);
    void SyncBody(Rigidbody& b, bool fields, bool membershipChanged);
    void WakeBodiesOn(const Collider& c);
    void NoteMove();
    void ResolveMembership();
    void RefreshShape(Collider& c);
    void ApplyLayer(Collider& c);
    void ApplyForces(float dt);
    void WriteBack();
    void CollectPairs();
    void DispatchEvents();

    World* world_;
    Vector3 gravity_{0, -9.81f, 0};
    uint64_t steps_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cordon
