#pragma once
// The root of the on-screen driving controls. The component's enabled switch
// is the canvas switch the game flips: it switches the UI canvas on its
// object with it, so that no driving widget takes a touch while the officer
// is on foot, and switching it off lets go of every on-screen control. While
// enabled it shows the controls of the current mobile control mode and hides
// the others.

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
    void Awake() override { SyncCanvas(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Apply(); }
    void Apply();

private:
    void SyncCanvas();
};

}  // namespace cordon
