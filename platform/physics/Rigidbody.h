#pragma once
// A simulated body. Its colliders are the enabled colliders on its object and
// on child objects down to (not into) a child that has a body of its own;
// several colliders make one compound body. The body's origin is its
// transform's origin, which is also its centre of mass.
//
// Fields are members that scene data and code set directly; changes made at
// run time take effect at the next physics step (or query).

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsField.h"
#include "platform/physics/PhysicsTypes.h"

class btRigidBody;

namespace cordon {

class PhysicsWorld;
namespace detail {
struct BodyNative;
}

class Rigidbody : public Component {
    CORDON_COMPONENT(Rigidbody)

public:
    Rigidbody();
    ~Rigidbody() override;

    PhysicsField<float> mass = 1.0f;
    float drag = 0;  // linear damping per second: v /= 1 + drag * dt
    float angularDrag = 0.05f;
    PhysicsField<bool> useGravity = true;
    PhysicsField<bool> isKinematic = false;
    PhysicsField<int> constraints = 0;  // RigidbodyConstraints flags

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    RigidbodyConstraints constraintFlags() const { return static_cast<RigidbodyConstraints>(constraints.get()); }
    void SetConstraints(RigidbodyConstraints c) { constraints = static_cast<int>(c); }

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);

    // Forces and torques add up until the next physics step, however many
    // frames pass before it; at-once modes change the velocity at that step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, falling off linearly to nothing at `radius`
    // (radius 0: no fall-off). upwardsModifier lowers the apparent centre to
    // lift the body. Measured to the body's origin.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Pose in the simulation (matches the transform after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports at the next step, keeping velocities; a kinematic body moves
    // there through the step, pushing what it meets.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsSleeping() const;
    void WakeUp();

    // The Bullet body once the world has synced (nullptr before, or while
    // disabled). Replaced when the body is re-registered: compare NativeSerial().
    btRigidBody* NativeBody() const;
    uint64_t NativeSerial() const;
    // The module's own state; for platform/physics sources only.
    detail::BodyNative& native() const { return *native_; }

private:
    friend class PhysicsWorld;
    friend struct detail::BodyNative;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<detail::BodyNative> native_;
};

}  // namespace cordon
