#pragma once
// The root of the on-screen driving controls. The component's enabled switch
// is the canvas switch the game flips; while enabled it shows the controls of
// the current mobile control mode and hides the others.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {

class DrivingCanvas : public Component {
    CORDON_COMPONENT(DrivingCanvas)

public:
    Handle<GameObject> steeringWheelControls;
    Handle<GameObject> touchScreenControls;
    Handle<GameObject> joystickControls;
    Handle<GameObject> tiltControls;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

}  // namespace cordon
