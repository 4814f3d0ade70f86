#pragma once
// ThirdPersonCharacter: walks, turns, crouches and jumps a character whose
// object carries a Rigidbody and a CapsuleCollider (pivot at the feet). The
// body stays dynamic, so physics does the wall blocking and gravity; its
// rotation is frozen and the controller turns the transform itself.
//
// Move is the only input: a world-space movement vector (camera-relative
// input turned into world space by the caller; length up to 1), a crouch
// flag and a jump request. Call it once per fixed step (or per frame; turning
// uses the current phase's delta time). On the ground the character turns
// toward the move and walks forward at up to moveSpeed; in the air it keeps
// its momentum and falls with gravityMultiplier times gravity.
//
// It feeds the Animator on its object (if any): floats "Forward", "Turn" and
// "Jump" (vertical speed while airborne), bools "Crouch" and "OnGround".
// Parameters the animator's controller does not have are skipped.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cordon {

class Animator;
class CapsuleCollider;
class Rigidbody;

struct AnimatorParams {
    float forward = 0;
    float turn = 0;
    bool crouch = false;
    bool onGround = true;
    float jump = 0;
};

class ThirdPersonCharacter : public Component {
    CORDON_COMPONENT(ThirdPersonCharacter)
public:
    float movingTurnSpeed = 360;      // degrees per second at full forward
    float stationaryTurnSpeed = 180;  // degrees per second standing
    float moveSpeed = 4;              // metres per second at full forward
    float moveSpeedMultiplier = 1;
    float crouchSpeedFactor = 0.5f;
    float jumpPower = 6;  // upward speed given by a jump, m/s
    float gravityMultiplier = 2;
    float groundCheckDistance = 0.1f;
    float crouchHeightFactor = 0.5f;
    float animatorDampTime = 0.1f;  // seconds for Forward/Turn to settle

    void Describe(FieldVisitor& v) override;
    void Awake() override;

    void Move(Vector3 move, bool crouch, bool jump);

    bool isGrounded() const { return grounded_; }
    bool isCrouching() const { return crouching_; }
    Vector3 groundNormal() const { return groundNormal_; }
    const AnimatorParams& animatorParams() const { return params_; }

private:
    void CheckGround();
    void ScaleCapsule(bool crouch);
    void FeedAnimator(float dt);

    Rigidbody* body_ = nullptr;
    CapsuleCollider* capsule_ = nullptr;
    Animator* animator_ = nullptr;
    float capsuleHeight_ = 0;
    Vector3 capsuleCenter_{0};
    float checkDistance_ = 0.1f;
    bool grounded_ = true;
    bool crouching_ = false;
    Vector3 groundNormal_{0, 1, 0};
    float forwardAmount_ = 0, turnAmount_ = 0;
    AnimatorParams params_;
};

void RegisterCharacterComponents();

}  // namespace cordon
