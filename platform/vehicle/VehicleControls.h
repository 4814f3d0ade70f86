#pragma once
// How the player's controls become a car's inputs. The mobile control mode is
// one setting for the whole world (it outlives scene loads, since the
// settings panel applies it in another scene than the car's), read by every
// car each step. The on-screen driving widgets (DrivingWidgets.h) write the
// touch part of the source; the keyboard part is read from the input layer
// when each frame starts (arrows or WASD, Space for the handbrake), so the
// desktop window and scripted key events drive alike.

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon {

// The numbering stored in the settings; keep the values.
enum class MobileControlMode : int {
    SteeringWheel = 0,
    TouchScreen = 1,
    Joystick = 2,
    Tilt = 3,
};

struct VehicleInputSource {
    float steeringWheel = 0;  // on-screen wheel, -1 full left .. 1 full right
    bool gasPressed = false;  // pedal buttons
    bool brakePressed = false;
    bool handbrakePressed = false;
    bool leftPressed = false;  // touch-screen steering buttons
    bool rightPressed = false;
    Vector2 joystick{0, 0};  // -1..1 each; up is gas, down is brake
    float tiltX = 0;         // sideways tilt, -1..1
    // Desktop keys, honoured in every mode.
    bool keyUp = false, keyDown = false, keyLeft = false, keyRight = false, keyHandbrake = false;

    // Everything but the keys back to rest (the on-screen controls went away).
    void ReleaseTouch();
};

struct VehicleInputs {
    float throttle = 0;  // -1 reverse .. 1 forward
    float steer = 0;     // -1 left .. 1 right
    float brake = 0;     // 0..1
    bool handbrake = false;
    friend bool operator==(const VehicleInputs&, const VehicleInputs&) = default;
};

// A "slow down" request (brake pedal, joystick down, down key) brakes while
// the car rolls forward faster than 1 km/h and reverses otherwise.
VehicleInputs MapVehicleInputs(const VehicleInputSource& source, MobileControlMode mode, float forwardSpeedKmh,
                               float tiltSensitivity = 2);

class VehicleControls : public WorldSystem {
public:
    explicit VehicleControls(World&) {}

    // Reads the driving keys; right after the input layer applied its events.
    void BeginFrame(World& world) override;
    int Priority() const override { return -150; }

    MobileControlMode mode() const { return mode_; }
    void SetMode(MobileControlMode m) { mode_ = m; }
    // Settings store the mode as an index; outside 0..3 changes nothing.
    void SetModeIndex(int index);

    VehicleInputSource source;
    float tiltSensitivity = 2;

private:
    MobileControlMode mode_ = MobileControlMode::SteeringWheel;
};

}  // namespace cordon
