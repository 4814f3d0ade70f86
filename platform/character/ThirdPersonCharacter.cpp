/*
 * Turns a movement vector into rotation, horizontal velocity and jumps on a dynamic body, then
 * reports the result to an animator. Move drives it all: it probes the ground, turns, sets
 * velocity or adds extra fall force, then resizes the capsule and feeds the animator. The order
 * matters, because the later steps read the grounded and crouching state left by the earlier ones.
 * checkDistance_ carries over between calls and sets how far the next ground probe reaches.
 */
#include "platform/character/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cordon {

namespace {

// Rays start this far above the feet so that a character sunk a little into
// the ground still finds it.
constexpr float kRayLift = 0.1f;

bool HasParam(const Animator& a, std::string_view name) {
    const AnimatorController* c = a.runtimeController();
    if (!c) return true;
    return std::any_of(c->parameters.begin(), c->parameters.end(),
                       [&](const AnimatorParameter& p) { return p.name == name; });
}

}  // namespace

void ThirdPersonCharacter::Describe(FieldVisitor& v) {
    v.Field("movingTurnSpeed", movingTurnSpeed);
    v.Field("stationaryTurnSpeed", stationaryTurnSpeed);
    v.Field("moveSpeed", moveSpeed);
    v.Field("moveSpeedMultiplier", moveSpeedMultiplier);
    v.Field("crouchSpeedFactor", crouchSpeedFactor);
    v.Field("jumpPower", jumpPower);
    v.Field("gravityMultiplier", gravityMultiplier);
    v.Field("groundCheckDistance", groundCheckDistance);
    v.Field("crouchHeightFactor", crouchHeightFactor);
    v.Field("animatorDampTime", animatorDampTime);
}

void ThirdPersonCharacter::Awake() {
    body_ = GetComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = GetComponentInChildren<Animator>();
    if (!body_ || !capsule_) {
        Log::Error("ThirdPersonCharacter on '" + gameObject().Path() +
                   "': needs a Rigidbody and a CapsuleCollider on the same object; it will not move");
        // A null body_ is what makes Move return at once, so a body without a capsule must not be
        // kept.
        body_ = nullptr;
        return;
    }
    body_->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The standing size is taken once, so repeated crouches scale from it and do not compound.
    capsuleHeight_ = capsule_->height;
    capsuleCenter_ = capsule_->center;
    checkDistance_ = groundCheckDistance;
}

// Takes the nearest hit that is not on our own body. By default the ray is 0.1 + 0.1 = 0.2 long
// and reaches 0.1 below the feet; just after a jump it reaches only 0.01.
void ThirdPersonCharacter::CheckGround() {
    const Vector3 origin = transform().position() + Vector3{0, kRayLift, 0};
    const float length = kRayLift + checkDistance_;
    const RaycastHit* best = nullptr;
    const std::vector<RaycastHit> hits = RaycastAll(world(), origin, {0, -1, 0}, length, false);
    for (const RaycastHit& h : hits)
        if (h.collider && h.collider->attachedRigidbody() != body_ && (!best || h.distance < best->distance)) best = &h;
    grounded_ = best != nullptr;
    groundNormal_ = best ? best->normal : Vector3{0, 1, 0};
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump) {
    if (!body_) return;
    const float dt = world().time().deltaTime();
    // Shorter moves keep their length, so on flat ground half a move straight ahead walks at half
    // speed.
    if (math::Magnitude(move) > 1) move = math::Normalize(move);
    Transform& t = transform();
    CheckGround();
    const Vector3 local =
        math::ProjectOnPlane(t.InverseTransformDirection(move), t.InverseTransformDirection(groundNormal_));
    // Locally z is ahead and x is right: on flat ground a move to the right gives a turn of pi/2
    // and no forward speed. Without a move, atan2(0, 0) is 0 and nothing turns.
    turnAmount_ = std::atan2(local.x, local.z);
    forwardAmount_ = local.z;

    // Turn toward the move, faster while standing; never past it.
    const float turnSpeed = math::LerpFloat(stationaryTurnSpeed, movingTurnSpeed, forwardAmount_);
    const float wanted = turnAmount_ * math::kRad2Deg;
    // The angle in radians scales the rate, so the turn eases out: pi/2 at 180 over 0.02 s turns
    // about 5.7 of the 90 degrees wanted. The clamp only bites on long steps.
    const float step = std::clamp(turnAmount_ * turnSpeed * dt, -std::abs(wanted), std::abs(wanted));
    if (step != 0) t.Rotate({0, step, 0});

    Vector3 v = body_->velocity();
    const Vector3 gravity = world().System<PhysicsWorld>().gravity();
    if (grounded_) {
        Vector3 fwd = t.forward();
        fwd.y = 0;
        fwd = math::Normalize(fwd);
        // crouching_ is still the previous call's state here, as ScaleCapsule runs later.
        const float speed = forwardAmount_ * moveSpeed * moveSpeedMultiplier * (crouching_ ? crouchSpeedFactor : 1.0f);
        v.x = fwd.x * speed;
        v.z = fwd.z * speed;
        if (jump && !crouch) {
            v.y = jumpPower;
            // Cleared at once so that ScaleCapsule and FeedAnimator treat this step as airborne.
            grounded_ = false;
            checkDistance_ = 0.01f;
        } else {
            checkDistance_ = groundCheckDistance;
        }
        body_->SetVelocity(v);
    } else {
        // Extra pull beyond the world's gravity, for a snappier fall.
        body_->AddForce(gravity * (gravityMultiplier - 1), ForceMode::Acceleration);
        // Just after take-off, look only a hair below so the jump is not
        // cancelled by the ground we left.
        checkDistance_ = v.y < 0 ? groundCheckDistance : 0.01f;
    }
    ScaleCapsule(crouch);
    FeedAnimator(dt);
}

// Crouching starts only on the ground. In the air a crouched character tries to stand even with
// crouch held, and stays low while something is overhead.
void ThirdPersonCharacter::ScaleCapsule(bool crouch) {
    if (crouch && grounded_) {
        crouching_ = true;
    } else if (crouching_) {
        // Stand up only with headroom for the full capsule; the sweep starts
        // inside our own capsule, which sweeps do not report.
        // It starts a half radius clear of the ground under our feet.
        const float r = capsule_->radius * 0.5f;
        const Vector3 origin = transform().position() + Vector3{0, 2 * r, 0};
        // For radius 0.3 and height 1.8, r is 0.15: the sphere starts centred at 0.3, travels
        // 1.35, and its top ends at 1.8, the standing height.
        if (!SphereCast(world(), origin, r, {0, 1, 0}, capsuleHeight_ - 3 * r, nullptr, false)) crouching_ = false;
    }
    const float height = crouching_ ? capsuleHeight_ * crouchHeightFactor : capsuleHeight_;
    // Scaling centre and height alike keeps the capsule's foot at the pivot: height 1.8 with
    // centre 0.9 becomes 0.9 with 0.45 at a factor of 0.5.
    const Vector3 center = crouching_ ? capsuleCenter_ * crouchHeightFactor : capsuleCenter_;
    if (capsule_->height != height) capsule_->height = height;
    if (capsule_->center != center) capsule_->center = center;
}

void ThirdPersonCharacter::FeedAnimator(float dt) {
    // The share of the gap closed per call: 0.02 s with damping 0.1 gives 0.2, so a value heading
    // from 0 to 1 goes to 0.2, then 0.36. The cap at 1 prevents overshoot.
    const float k = animatorDampTime > 0 ? std::min(1.0f, dt / animatorDampTime) : 1.0f;
    params_.forward += (forwardAmount_ - params_.forward) * k;
    params_.turn += (turnAmount_ - params_.turn) * k;
    params_.crouch = crouching_;
    params_.onGround = grounded_;
    params_.jump = grounded_ ? 0 : body_->velocity().y;
    if (!animator_ || !animator_->isActiveAndEnabled()) return;
    auto setFloat = [&](const char* n, float v) {
        if (HasParam(*animator_, n)) animator_->SetFloat(n, v);
    };
    auto setBool = [&](const char* n, bool v) {
        if (HasParam(*animator_, n)) animator_->SetBool(n, v);
    };
    setFloat("Forward", params_.forward);
    setFloat("Turn", params_.turn);
    setBool("Crouch", params_.crouch);
    setBool("OnGround", params_.onGround);
    // On the ground the animator keeps its last airborne Jump value, although params_.jump is 0.
    if (!grounded_) setFloat("Jump", params_.jump);
}

void RegisterCharacterComponents() { ComponentRegistry::Global().Register<ThirdPersonCharacter>(); }

}  // namespace cordon
