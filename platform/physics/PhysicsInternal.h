#pragma once
// Bullet-side state behind the physics components. Private to the module
// (and its tests); game code never includes this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Broadphase groups. The masks below leave out static-static,
// static-kinematic and kinematic-kinematic pairs: no callbacks come from them.
enum Group : int {
    kGroupDynamic = 1,         // solid shapes of a non-kinematic body
    kGroupKinematic = 2,       // solid shapes of a kinematic body, meshes riding a body
    kGroupStatic = 4,          // solid colliders without a body
    kGroupBodyTrigger = 8,     // triggers riding a body
    kGroupStaticTrigger = 16,  // triggers without a body
    kGroupQuery = 32,
};
int MaskFor(int group);

// A layer as a bit of a layer set; a layer outside 0..31 counts as 0.
inline uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? uint32_t{1} << layer : 1; }

// What a Bullet object's user pointer names.
struct ObjectOwner {
    Rigidbody* body = nullptr;                         // the body it is, or rides with
    Collider* single = nullptr;                        // its shape is this one collider
    const std::vector<Collider*>* children = nullptr;  // compound child index -> collider
    bool trigger = false;
    uint32_t layers = 1;  // bit per layer of its colliders' objects
    Collider* ColliderFor(int childIndex) const {
        if (single) return single;
        if (children && childIndex >= 0 && static_cast<size_t>(childIndex) < children->size())
            return (*children)[childIndex];
        return nullptr;
    }
};
inline const ObjectOwner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectOwner*>(o->getUserPointer()) : nullptr;
}

enum class Attach { None, Solid, Rider, Static };

struct ShapeKey {
    int kind = -1;
    Vector3 a{0, 0, 0};
    Vector3 scale{1, 1, 1};
    uint64_t mesh = 0;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

struct ColliderNative {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVerts;
    std::vector<int> meshIndices;
    // Standalone Bullet object (static colliders, riders).
    std::unique_ptr<btCollisionObject> object;
    ObjectOwner owner;
    Attach attach = Attach::None;
    Rigidbody* body = nullptr;
    btTransform local = btTransform::getIdentity();  // relative to the body
    ShapeKey key;
    Vector3 scale{1, 1, 1};
    uint64_t version = ~uint64_t{0};
    uint64_t serial = 0;
    bool trigger = false;  // as applied
    int layer = 0;         // its object's layer, as applied
    int kind = -1;         // shape kind, found once (see KeyOf)
    bool moved = false;    // transform changed since the last sync
};

struct BodyNative {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<Collider*> solids;  // compound children in child order
    std::vector<Collider*> riders;
    ObjectOwner owner;
    uint64_t version = ~uint64_t{0};
    uint64_t serial = 0;
    uint64_t nativeSerial = 0;
    bool shapeDirty = true;
    // Values last given to Bullet.
    float mass = -1;
    bool kinematic = false, gravity = true;
    int constraints = -1;
    int group = 0;
    // Accumulated until the next step, world space.
    btVector3 force{0, 0, 0}, accel{0, 0, 0}, impulse{0, 0, 0}, velChange{0, 0, 0};
    btVector3 torque{0, 0, 0}, angAccel{0, 0, 0}, torqueImpulse{0, 0, 0}, angVelChange{0, 0, 0};
    bool hasForces = false;
    // Before the Bullet body exists.
    Vector3 initVelocity{0, 0, 0}, initAngular{0, 0, 0};
    bool pendingPos = false, pendingRot = false;
    Vector3 movePos{0, 0, 0};
    Quaternion moveRot{1, 0, 0, 0};
    Vector3 preVelocity{0, 0, 0};
    bool written = false;
    // Awake when the step began: one asleep before and after it did not move.
    bool awake = true;

    void ClearForces() {
        if (!hasForces) return;
        force = accel = impulse = velChange = btVector3(0, 0, 0);
        torque = angAccel = torqueImpulse = angVelChange = btVector3(0, 0, 0);
        hasForces = false;
    }
};

}  // namespace cordon::detail
