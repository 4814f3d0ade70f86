/*
 * Collects key states into the same source that the touch widgets write, and turns that source
 * into throttle, steer, brake and handbrake. BeginFrame refreshes just the key fields, so touch
 * values stay until a widget or ReleaseTouch changes them. MapVehicleInputs keeps no state: the
 * mode picks the touch fields, keys are merged in, and the car's speed decides whether a slow-down
 * request brakes or reverses.
 */
#include "platform/vehicle/VehicleControls.h"

#include <cmath>

#include "platform/input/InputSystem.h"

namespace cordon {

// Starts from a default source, so a new touch field is released without a change here, but a new
// key field must be copied too.
void VehicleInputSource::ReleaseTouch() {
    VehicleInputSource rest;
    rest.keyUp = keyUp;
    rest.keyDown = keyDown;
    rest.keyLeft = keyLeft;
    rest.keyRight = keyRight;
    rest.keyHandbrake = keyHandbrake;
    *this = rest;
}

void VehicleControls::BeginFrame(World& world) {
    const auto& in = world.System<input::InputSystem>();
    if (!in.HasKeyboard()) return;
    source.keyUp = in.GetKey("UpArrow") || in.GetKey("W");
    source.keyDown = in.GetKey("DownArrow") || in.GetKey("S");
    source.keyLeft = in.GetKey("LeftArrow") || in.GetKey("A");
    source.keyRight = in.GetKey("RightArrow") || in.GetKey("D");
    source.keyHandbrake = in.GetKey("Space");
}

void VehicleControls::SetModeIndex(int index) {
    if (index >= 0 && index <= 3) mode_ = static_cast<MobileControlMode>(index);
}

namespace {
// The stronger of two requests wins, so keys and touch can be mixed.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }
}  // namespace

VehicleInputs MapVehicleInputs(const VehicleInputSource& s, MobileControlMode mode, float forwardSpeedKmh,
                               float tiltSensitivity) {
    float steer = 0, gas = 0, back = 0;
    switch (mode) {
        case MobileControlMode::SteeringWheel: steer = s.steeringWheel; break;
        case MobileControlMode::TouchScreen:
            steer = (s.rightPressed ? 1.0f : 0.0f) - (s.leftPressed ? 1.0f : 0.0f);
            break;
        case MobileControlMode::Joystick: steer = s.joystick.x; break;
        case MobileControlMode::Tilt: steer = s.tiltX * tiltSensitivity; break;
    }
    if (mode == MobileControlMode::Joystick) {
        gas = std::max(0.0f, s.joystick.y);
        back = std::max(0.0f, -s.joystick.y);
    } else {
        gas = s.gasPressed ? 1.0f : 0.0f;
        back = s.brakePressed ? 1.0f : 0.0f;
    }
    // A tie keeps the touch value: a wheel at 1 with the left key held still steers 1.
    steer = Stronger(steer, (s.keyRight ? 1.0f : 0.0f) - (s.keyLeft ? 1.0f : 0.0f));
    if (s.keyUp) gas = 1;
    if (s.keyDown) back = 1;

    VehicleInputs in;
    in.steer = math::Clamp(steer, -1, 1);
    in.handbrake = s.handbrakePressed || s.keyHandbrake;
    gas = math::Clamp01(gas);
    back = math::Clamp01(back);
    // Gas and brake together at 50 km/h give throttle 1 and brake 1; at 0 km/h they cancel out to
    // throttle 0.
    if (back > 0 && forwardSpeedKmh > 1) {
        in.brake = back;
        in.throttle = gas;
    } else {
        in.throttle = gas - back;
    }
    return in;
}

}  // namespace cordon
