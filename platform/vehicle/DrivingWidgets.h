#pragma once
// The on-screen driving controls of the vehicle package, one widget per kind
// of control. Each writes its own part of the world's VehicleControls source
// through the UI's pointer events and lets it go again when released or
// switched off, so a control hidden by a mode change or by leaving the car
// never keeps pressing. The DrivingCanvas shows the group of widgets that
// belongs to the current mobile control mode.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace cordon {

// A hold button: pressed from pointer down to pointer up.
class DrivingPedal : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
    CORDON_COMPONENT(DrivingPedal)
public:
    // The scene data's numbering.
    enum class Control { Gas = 0, Brake = 1, Handbrake = 2, SteerLeft = 3, SteerRight = 4 };
    Control control = Control::Gas;

    void Describe(FieldVisitor& v) override;
    void OnDisable() override { Set(false); }
    void OnPointerDown(const ui::PointerEventData&) override { Set(true); }
    void OnPointerUp(const ui::PointerEventData&) override { Set(false); }

private:
    void Set(bool pressed);
};

// A steering wheel turned by dragging around its centre. The wheel's angle
// (clockwise positive, limited to +-maxWheelAngle) divided by maxWheelAngle is
// the steering; released, the wheel springs back at returnSpeed.
class SteeringWheelControl : public Component,
                             public ui::PointerDownHandler,
                             public ui::DragHandler,
                             public ui::PointerUpHandler {
    CORDON_COMPONENT(SteeringWheelControl)
public:
    float maxWheelAngle = 180;        // degrees of wheel for full lock
    float returnSpeed = 540;          // degrees per second
    Handle<ui::RectTransform> wheel;  // the turning picture, optional

    void Describe(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnDrag(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData&) override { held_ = false; }

    float WheelAngle() const { return angle_; }

private:
    bool PointerAngle(Vector2 position, float& degrees);
    void Write();

    bool held_ = false;
    float lastPointerAngle_ = 0;
    float angle_ = 0;
};

// Hands an on-screen joystick's deflection to the car: sideways steers, up is
// gas and down is brake.
class DrivingJoystick : public Component {
    CORDON_COMPONENT(DrivingJoystick)
public:
    Handle<ui::Joystick> joystick;  // this object's when empty

    void Describe(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;
};

// Steers by the device's sideways tilt (the accelerometer's x reading).
class TiltSteering : public Component {
    CORDON_COMPONENT(TiltSteering)
public:
    void Update() override;
    void OnDisable() override;
};

}  // namespace cordon
