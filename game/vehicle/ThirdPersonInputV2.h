#pragma once
// The officer's touch feed, on his object: every frame it copies UIManager's
// joystick and jump button into the locomotion input and turns the free-look
// rig by the drag over the look area (scaled as LookDragScale says: the same
// drag turns the same angle at any frame rate, and none while paused). While the movement lock is closed
// it feeds zeros, holds the joystick at its centre and leaves the camera.
//
// The jump is copied as a level, not an edge: holding the button asks for a
// jump at every physics step.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class FreeLookCamera;
}

namespace cordon::game {

class ThirdPersonUserControl;

class ThirdPersonInputV2 : public Component {
    CORDON_COMPONENT(ThirdPersonInputV2)
public:
    Handle<ThirdPersonUserControl> thirdPersonUserControl;  // whose canMove gates the feed
    Handle<ThirdPersonUserControl> Control;                 // found on this object before the first frame
    Handle<FreeLookCamera> cineCam;
    float sensitivityX = 0;
    float sensitivityY = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace cordon::game
