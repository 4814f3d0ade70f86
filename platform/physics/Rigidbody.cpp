/*
 * Answers reads and takes changes for one simulated body, both before and after its Bullet body
 * exists. Velocity and pose come from that body once there is one, and until then from values kept
 * in BodyNative or from the transform. Forces, torques and moves are only recorded in BodyNative
 * here, while a velocity set on an existing dynamic body changes at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace cordon {

using detail::FromBt;
using detail::ToBt;

Rigidbody::Rigidbody() : native_(std::make_unique<detail::BodyNative>()) {}

// Defined here because the header only forward-declares BodyNative, and unique_ptr needs the
// complete type to delete it.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::Describe(FieldVisitor& v) {
    v.Field("mass", mass.Edit());
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("useGravity", useGravity.Edit());
    v.Field("isKinematic", isKinematic.Edit());
    v.Field("constraints", constraints.Edit());
}

void Rigidbody::OnEnable() { world().System<PhysicsWorld>().Register(*this); }
void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    return native_->body ? FromBt(native_->body->getLinearVelocity()) : native_->initVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (btRigidBody* b = native_->body.get()) {
        // A kinematic body drops the value; it is not kept for a later switch to dynamic.
        if (native_->kinematic) return;
        // Bullet's setter does not apply the factor itself. With a factor of (1, 0, 1), a request
        // for (3, 5, 2) becomes (3, 0, 2), so a locked axis stays still.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        b->activate();
    } else {
        native_->initVelocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return native_->body ? FromBt(native_->body->getAngularVelocity()) : native_->initAngular;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (btRigidBody* b = native_->body.get()) {
        if (native_->kinematic) return;
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate();
    } else {
        native_->initAngular = w;
    }
}

// Each mode has its own sum, so calls with different modes can be mixed before one step. An
// unknown mode changes nothing and leaves hasForces alone.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    detail::BodyNative& n = *native_;
    const btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force: n.force += v; break;
        case ForceMode::Acceleration: n.accel += v; break;
        case ForceMode::Impulse: n.impulse += v; break;
        case ForceMode::VelocityChange: n.velChange += v; break;
        default: return;
    }
    n.hasForces = true;
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    detail::BodyNative& n = *native_;
    const btVector3 v = ToBt(t);
    switch (mode) {
        case ForceMode::Force: n.torque += v; break;
        case ForceMode::Acceleration: n.angAccel += v; break;
        case ForceMode::Impulse: n.torqueImpulse += v; break;
        case ForceMode::VelocityChange: n.angVelChange += v; break;
        default: return;
    }
    n.hasForces = true;
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& at, ForceMode mode) {
    AddForce(f, mode);
    // The arm runs from position(), which is the requested target while a move is pending. An arm
    // of (1, 0, 0) with a force of (0, 10, 0) gives a torque of (0, 0, 10).
    AddTorque(math::Cross(at - position(), f), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 p = position();
    const float dist = math::Distance(p, centre);
    if (radius > 0 && dist > radius) return;
    // With force 100, radius 10 and distance 4 the falloff is 0.6, so the push is 60. The distance
    // is to the real centre; only the direction uses the lowered one.
    const float falloff = radius > 0 ? 1 - dist / radius : 1;
    Vector3 dir = math::Normalize(p - (centre - Vector3(0, upwardsModifier, 0)));
    // A body exactly on the lowered centre has no direction of its own, so it is pushed straight
    // up.
    if (dir == Vector3(0, 0, 0)) dir = math::Up();
    AddForce(dir * (force * falloff), mode);
}

Vector3 Rigidbody::position() const {
    // A requested move is reported at once, before any step has carried it out.
    if (native_->pendingPos) return native_->movePos;
    return native_->body ? FromBt(native_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (native_->pendingRot) return native_->moveRot;
    return native_->body ? FromBt(native_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    native_->movePos = p;
    native_->pendingPos = true;
    if (physics_) physics_->NoteMove();
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    native_->moveRot = math::Normalize(q);
    native_->pendingRot = true;
    if (physics_) physics_->NoteMove();
}

bool Rigidbody::IsSleeping() const { return native_->body && !native_->body->isActive(); }
void Rigidbody::WakeUp() {
    // Passing true forces activation, which Bullet otherwise skips for static and kinematic
    // bodies.
    if (native_->body) native_->body->activate(true);
}

btRigidBody* Rigidbody::NativeBody() const { return native_->body.get(); }
uint64_t Rigidbody::NativeSerial() const { return native_->body ? native_->nativeSerial : 0; }

}  // namespace cordon
