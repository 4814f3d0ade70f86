#pragma once
// Version-1 nozzle aiming. rcvTomaNozzleMovement turns the base (yaw, local
// Z) and pitches the barrel (local X) by fixed steps per frame from four hold
// buttons or the on-screen joystick, within the barrel's pitch limits, at the
// saved sensitivity. The steps are per frame, not per second, so the turning
// rate follows the frame rate. NozzleMovementV2 turns the turret smoothly
// toward the camera's horizontal view and pitches the barrel from a slider.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Joystick;
class Slider;
}  // namespace cordon::ui

namespace cordon::game {

class rcvTomaNozzleMovement : public Component {
    CORDON_COMPONENT(rcvTomaNozzleMovement)
public:
    Handle<GameObject> rcv_TomaMainNozzle;   // the turning base
    Handle<GameObject> rcv_TomaMainNozzle2;  // the barrel, a child of the base
    Handle<ui::Joystick> rcv_Toma_NozzleJoystick;
    Handle<ui::Slider> nozzleControlSensitivity_Slider;
    float rcv_Toma_NozzleJoystick_RotationSpeed = 0;  // degrees per frame, from the slider
    bool rcv_TomaMainNozzleRight_bool = false;
    bool rcv_TomaMainNozzleLeft_bool = false;
    bool rcv_TomaMainNozzle2Up_bool = false;
    bool rcv_TomaMainNozzle2Down_bool = false;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    void Rightclicked() { rcv_TomaMainNozzleRight_bool = true; }
    void RightnoClicked() { rcv_TomaMainNozzleRight_bool = false; }
    void Leftclicked() { rcv_TomaMainNozzleLeft_bool = true; }
    void LeftnoClicked() { rcv_TomaMainNozzleLeft_bool = false; }
    void UpClicked() { rcv_TomaMainNozzle2Up_bool = true; }
    void UpnoClicked() { rcv_TomaMainNozzle2Up_bool = false; }
    void DownClicked() { rcv_TomaMainNozzle2Down_bool = true; }
    void DownNoClicked() { rcv_TomaMainNozzle2Down_bool = false; }
    void nozzleSensitivityControlFunction();

private:
    void oldInput();
    void inputJoystick();
    void PitchUp();
    void PitchDown();
    void Yaw(float delta);
};

class NozzleMovementV2 : public Component {
    CORDON_COMPONENT(NozzleMovementV2)
public:
    Handle<GameObject> mainCam;
    Handle<GameObject> mainNozzle;                 // the turret
    Handle<GameObject> mainNozzleX;                // the barrel
    Handle<ui::Slider> mainNozzleXMovementSlider;  // the barrel's pitch, degrees

    void Describe(FieldVisitor& v) override;
    void Update() override;

private:
    void rotateTower();
    void rotateCannon();
};

}  // namespace cordon::game
