#pragma once
// PhysicsWorld's private state, shared by the module's sources.

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace cordon {

struct PhysicsWorld::Impl {
    // Layer collision matrix: bit b of meets[a] is set when layers a and b
    // meet (all of them do until told otherwise).
    struct LayerMatrix {
        uint32_t meets[32];
        LayerMatrix() {
            for (auto& m : meets) m = ~uint32_t{0};
        }
        // Whether any layer of one set meets any layer of the other.
        bool Meet(uint32_t a, uint32_t b) const {
            for (; a; a &= a - 1)
                if (meets[std::countr_zero(a)] & b) return true;
            return false;
        }
    };

    // Refuses pairs within one body and pairs of layers that do not meet, on
    // top of the group masks.
    struct Filter : btOverlapFilterCallback {
        const LayerMatrix* layers = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    struct Pair {
        uint64_t sa = 0, sb = 0;  // registration serials, sa < sb
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        btPersistentManifold* manifold = nullptr;
        bool SameKey(const Pair& o) const { return sa == o.sa && sb == o.sb && trigger == o.trigger; }
        bool operator<(const Pair& o) const {
            if (sa != o.sa) return sa < o.sa;
            if (sb != o.sb) return sb < o.sb;
            return trigger < o.trigger;
        }
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        size_t first = 0, count = 0;  // manifold run in cur (collision enter)
    };

    // Bullet's world with static objects keeping their bounding boxes: a
    // static collider's box is worked out again only after its pose or shape
    // changed (Bullet's update revision moved since the box was made) or it
    // was handed a fresh proxy. Everything else is refreshed every pass, in
    // Bullet's own order, as with forced updates of all boxes.
    //
    // A collider that keeps its box and was posed since the last narrowphase
    // carries that narrowphase's number (user index 3): a pair of colliders
    // neither of which did, and neither an awake body, is not worked out
    // again (see NearCallback).
    struct Dynamics : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override;
        void performDiscreteCollisionDetection() override {
            btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
            ++narrowPass;
        }
        // The next pass works the object's box out again (a new proxy).
        static void StaleAabb(btCollisionObject& o) { o.setUserIndex2(-1); }
        int narrowPass = 1;  // the next narrowphase's number
    };
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        const Dynamics* dynamics = nullptr;
    };

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics dynamics{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    LayerMatrix layers;
    bool layersDirty = false;  // the matrix changed: every pair is judged again

    std::vector<Rigidbody*> bodies;  // registration order
    std::vector<Collider*> colliders;
    std::vector<PhysicsStepListener*> listeners;
    uint64_t nextSerial = 0;
    // What the last look for destroyed members saw: the world's destroy
    // count, and whether anything registered since (a member may join on an
    // object already marked destroyed).
    uint64_t destroysSeen = ~uint64_t{0};
    bool joinedSinceLook = true;
    bool bodiesToCreate = false;  // a body registered since the last sync
    bool membershipDirty = false;
    // Transform::LatestVersion() when Bullet last matched the scene's poses.
    uint64_t posesSeen = ~uint64_t{0};
    // The same for the sync's walks: moved by WriteBack only when its writes
    // moved no member the sync would have to find (no written body has
    // children), since those members' versions are not recorded there.
    uint64_t syncPosesSeen = ~uint64_t{0};
    bool bodiesShareObjects = false;  // ever two bodies on one object: no such skipping
    // The field and layer write tallies at the last sync: while both stand
    // still, every registered member's fields are as that sync applied them.
    uint64_t fieldWritesSeen = ~uint64_t{0};
    uint64_t layerWritesSeen = ~uint64_t{0};
    bool collidersJoined = true;  // a collider registered since the last sync
    bool pendingMoves = false;    // MovePosition or MoveRotation since the last sync
    // Registered mesh colliders: their vertex lists are written in place, so
    // while there are any, every sync looks at every collider's fields.
    size_t meshes = 0;
    bool aabbDirty = false;
    bool inStep = false;
    int queryBatches = 0;      // open QueryBatch scopes
    bool batchSynced = false;  // a query of the open batch has synced
    bool dispatching = false;

    std::vector<Pair> prev;  // unique, sorted
    std::vector<Pair> cur;   // one entry per manifold, sorted
    std::vector<Event> events;
    std::vector<Component*> scratch;
    std::vector<Collider*> movedStatics;  // within a sync
    std::vector<Collider*> moved;         // `moved` set, within a sync
};

}  // namespace cordon
