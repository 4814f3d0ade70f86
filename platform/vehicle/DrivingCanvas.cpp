/*
 * Keeps the on-screen driving controls in step with the component's enabled flag and the control
 * mode. SyncCanvas copies the flag to the canvas, while Apply, run on enable and on each Update,
 * activates the group of the current mode, so a mode change shows at the next update.
 */
#include "platform/vehicle/DrivingCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleControls.h"

namespace cordon {

void DrivingCanvas::Describe(FieldVisitor& v) {
    v.Field("steeringWheelControls", steeringWheelControls);
    v.Field("touchScreenControls", touchScreenControls);
    v.Field("joystickControls", joystickControls);
    v.Field("tiltControls", tiltControls);
}

void DrivingCanvas::OnEnable() {
    SyncCanvas();
    Apply();
}

void DrivingCanvas::OnDisable() {
    SyncCanvas();
    // Presses are stored in the shared source, not in this canvas, so a held pedal would otherwise
    // stay pressed.
    world().System<VehicleControls>().source.ReleaseTouch();
}

void DrivingCanvas::SyncCanvas() {
    if (auto* canvas = GetComponent<ui::Canvas>()) canvas->SetEnabled(enabled());
}

void DrivingCanvas::Apply() {
    const MobileControlMode mode = world().System<VehicleControls>().mode();
    const std::pair<Handle<GameObject>*, MobileControlMode> groups[] = {
        {&steeringWheelControls, MobileControlMode::SteeringWheel},
        {&touchScreenControls, MobileControlMode::TouchScreen},
        {&joystickControls, MobileControlMode::Joystick},
        {&tiltControls, MobileControlMode::Tilt},
    };
    for (const auto& [h, m] : groups)
        if (GameObject* o = h->Get()) o->SetActive(m == mode);
}

}  // namespace cordon
