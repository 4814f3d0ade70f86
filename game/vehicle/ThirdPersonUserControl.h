#pragma once
// The officer's locomotion input, beside the platform's ThirdPersonCharacter.
// Hinput, Vinput and m_Jump are fed every frame (ThirdPersonInputV2 from the
// on-screen joystick and jump button); every physics step turns them into a
// movement vector relative to the main camera and hands it, with the jump
// request, to the character. The physics step, not the feed, clears the
// request, so a tap released before the next step is lost.
//
// canMove is the movement lock: cuffing closes it for a while, the officer's
// death for good. While closed the character gets a zero move every step.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon {
class ThirdPersonCharacter;
class Transform;
}  // namespace cordon

namespace cordon::game {

class ThirdPersonUserControl : public Component {
    CORDON_COMPONENT(ThirdPersonUserControl)
public:
    float Hinput = 0;
    float Vinput = 0;
    bool m_Jump = false;
    // True reads Hinput/Vinput; false reads the input layer's named axes. The
    // touch controls reach only Hinput/Vinput, so the officer needs true.
    bool mobile = false;
    bool canMove = true;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The vector handed to the character at the last physics step.
    Vector3 MoveVector() const { return m_Move; }
    // The jump request handed to the character at the last physics step.
    bool JumpHandedOn() const { return _jumpHandedOn; }
    bool HasCamera() const { return m_Cam.Get() != nullptr; }

private:
    Handle<ThirdPersonCharacter> m_Character;
    // The main camera's object, fixed at start; empty means world-relative input.
    Handle<GameObject> m_Cam;
    Vector3 m_CamForward{0, 0, 0};
    Vector3 m_Move{0, 0, 0};
    bool _jumpHandedOn = false;
};

}  // namespace cordon::game
