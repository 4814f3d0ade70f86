#pragma once
// The version-1 officer's input feed, on the officer's object: every frame it
// hands the on-screen joystick and the jump button to the locomotion input
// and turns the free-look rig by the drag over the look area. While the
// movement lock is closed (cuffing) the feed is zero and the joystick reset.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class FreeLookCamera;
namespace ui {
class Joystick;
}
}  // namespace cordon

namespace cordon::game {

class FixedButton;
class FixedTouchField;
class ThirdPersonUserControl;

class ThirdPersonInput : public Component {
    CORDON_COMPONENT(ThirdPersonInput)
public:
    Handle<ThirdPersonUserControl> thirdPersonUserControl;  // whose canMove gates the feed
    Handle<ui::Joystick> LeftJoystick;
    Handle<FixedButton> JumpButton;
    Handle<FixedTouchField> TouchField;
    Handle<ThirdPersonUserControl> Control;  // found on this object before the first frame
    Handle<FreeLookCamera> cineCam;
    float sensitivityX = 0;
    float sensitivityY = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace cordon::game
