/*
 * Turns pointer events, joystick deflection and device tilt into fields of the one
 * VehicleInputSource that the world's VehicleControls holds. Pedals write when pressed or
 * released, while the wheel, the joystick and the tilt rewrite their value in each Update; all of
 * them write rest values in OnDisable. Nothing is combined here: MapVehicleInputs picks the fields
 * that the current mode uses. The fields have no owner, so two enabled widgets that write the same
 * one overwrite each other.
 */
#include "platform/vehicle/DrivingWidgets.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/vehicle/VehicleControls.h"

namespace cordon {

namespace {
VehicleInputSource& Source(Component& c) { return c.world().System<VehicleControls>().source; }
}  // namespace

void DrivingPedal::Describe(FieldVisitor& v) {
    static const EnumNames kControls{{"Gas", 0}, {"Brake", 1}, {"Handbrake", 2}, {"SteerLeft", 3}, {"SteerRight", 4}};
    v.Enum("control", control, kControls);
}

void DrivingPedal::Set(bool pressed) {
    VehicleInputSource& s = Source(*this);
    switch (control) {
        case Control::Gas: s.gasPressed = pressed; break;
        case Control::Brake: s.brakePressed = pressed; break;
        case Control::Handbrake: s.handbrakePressed = pressed; break;
        case Control::SteerLeft: s.leftPressed = pressed; break;
        case Control::SteerRight: s.rightPressed = pressed; break;
    }
}

void SteeringWheelControl::Describe(FieldVisitor& v) {
    v.Field("maxWheelAngle", maxWheelAngle);
    v.Field("returnSpeed", returnSpeed);
    v.Field("wheel", wheel);
}

bool SteeringWheelControl::PointerAngle(Vector2 position, float& degrees) {
    auto* rect = GetComponent<ui::RectTransform>();
    if (!rect) return false;
    const Vector2 d = position - rect->ScreenRect().center();
    if (std::abs(d.x) < 1 && std::abs(d.y) < 1) return false;  // at the hub the angle means nothing
    degrees = std::atan2(d.y, d.x) * math::kRad2Deg;
    return true;
}

void SteeringWheelControl::OnPointerDown(const ui::PointerEventData& e) {
    // A press on the hub gives no angle and leaves held_ false; OnDrag then takes hold once the
    // pointer has left the hub.
    held_ = PointerAngle(e.position, lastPointerAngle_);
}

void SteeringWheelControl::OnDrag(const ui::PointerEventData& e) {
    float now = 0;
    if (!held_) {
        // This first angle is only the reference for the next drag, so the wheel does not jump to
        // the finger.
        held_ = PointerAngle(e.position, lastPointerAngle_);
        return;
    }
    if (!PointerAngle(e.position, now)) return;
    // The loops below undo the jump of atan2 at 180 degrees: from 179 to -179 gives 358, which
    // becomes -2, a small counterclockwise turn.
    float turn = lastPointerAngle_ - now;  // screen y is up: clockwise lowers the angle
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    lastPointerAngle_ = now;
    const float limit = std::max(maxWheelAngle, 1.0f);
    angle_ = math::Clamp(angle_ + turn, -limit, limit);
    Write();
}

void SteeringWheelControl::Update() {
    if (!held_ && angle_ != 0) {
        const float step = returnSpeed * world().time().deltaTime();
        // The last step lands on exactly 0 instead of swinging past it: with a step of 10.8, an
        // angle of 8 becomes 0, not -2.8.
        angle_ = std::abs(angle_) <= step ? 0 : angle_ - std::copysign(step, angle_);
    }
    Write();
}

void SteeringWheelControl::OnDisable() {
    held_ = false;
    angle_ = 0;
    Write();
}

void SteeringWheelControl::Write() {
    Source(*this).steeringWheel = angle_ / std::max(maxWheelAngle, 1.0f);
    if (auto* w = wheel.Get()) w->transform().SetLocalRotation(math::Euler(0, 0, -angle_));
}

void DrivingJoystick::Describe(FieldVisitor& v) { v.Field("joystick", joystick); }

void DrivingJoystick::Update() {
    ui::Joystick* j = joystick ? joystick.Get() : GetComponent<ui::Joystick>();
    Source(*this).joystick = j ? j->Direction() : Vector2{0, 0};
}

void DrivingJoystick::OnDisable() { Source(*this).joystick = {0, 0}; }

void TiltSteering::Update() { Source(*this).tiltX = world().System<input::InputSystem>().Acceleration().x; }

void TiltSteering::OnDisable() { Source(*this).tiltX = 0; }

}  // namespace cordon
