/*
 * Each LateUpdate turns player input into at most one yaw step and one pitch step: a joystick off
 * centre claims the frame, otherwise the hold flags set by the button handlers decide. Both routes
 * end in Yaw and in PitchUp or PitchDown, which test the barrel's angle before stepping. The step
 * size comes from the slider, read in Start and again whenever nozzleSensitivityControlFunction
 * runs. NozzleMovementV2 shares no state with this and recomputes turret and barrel in every
 * Update.
 */
#include "game/v1/gameplay/rcvTomaNozzleMovement.h"

#include <string>

#include "game/mission/PrefsKeys.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

namespace cordon::game {

namespace {
// The barrel's limits, in the engine's 0..360 Euler angles: raising reads the
// local angle, lowering the world angle (the scene's barrel set-up).
constexpr float kUpLimitLocalX = 70;
// The next two values bound one window that runs through zero: above 335 up to 360, then 0 up to
// 15, 40 degrees in all. PitchDown therefore joins its tests with "or"; no single angle could pass
// both.
constexpr float kDownBelowWorldX = 15;
constexpr float kDownAboveWorldX = 335;
constexpr float kJoystickThreshold = 0.5f;

void LogSensitivity(float value) { Log::Info("Nozul Hassasiyeti: " + text::FormatFloat(value)); }
}  // namespace

void rcvTomaNozzleMovement::Describe(FieldVisitor& v) {
    v.Required("rcv_TomaMainNozzle", rcv_TomaMainNozzle);
    v.Required("rcv_TomaMainNozzle2", rcv_TomaMainNozzle2);
    v.Required("rcv_Toma_NozzleJoystick", rcv_Toma_NozzleJoystick);
    v.Required("nozzleControlSensitivity_Slider", nozzleControlSensitivity_Slider);

    v.Method("Rightclicked", this, &rcvTomaNozzleMovement::Rightclicked);
    v.Method("RightnoClicked", this, &rcvTomaNozzleMovement::RightnoClicked);
    v.Method("Leftclicked", this, &rcvTomaNozzleMovement::Leftclicked);
    v.Method("LeftnoClicked", this, &rcvTomaNozzleMovement::LeftnoClicked);
    v.Method("UpClicked", this, &rcvTomaNozzleMovement::UpClicked);
    v.Method("UpnoClicked", this, &rcvTomaNozzleMovement::UpnoClicked);
    v.Method("DownClicked", this, &rcvTomaNozzleMovement::DownClicked);
    v.Method("DownNoClicked", this, &rcvTomaNozzleMovement::DownNoClicked);
    v.Method("nozzleSensitivityControlFunction", this, &rcvTomaNozzleMovement::nozzleSensitivityControlFunction);
}

// The speed has no other source here: without a slider it keeps its initial 0 and no input turns
// the nozzle.
void rcvTomaNozzleMovement::Start() {
    LogUnsetReferences(*this);
    ui::Slider* slider = nozzleControlSensitivity_Slider.Get();
    if (!slider) return;

    // 0 is also what a missing key reads as: "not saved".
    const float saved = Prefs(world()).GetFloat(keys::kNozzleSensitivity, keys::kV1FloatDefault);
    if (saved != 0) {
        // The speed is read back from the slider, not taken from the saved number, so it stays
        // within the slider's range: a saved 5 on a slider ending at 3 gives 3, while the log
        // still shows 5.
        slider->SetValue(saved);  // clamps; raises the slider's own value-changed binding
        rcv_Toma_NozzleJoystick_RotationSpeed = slider->value();
        LogSensitivity(saved);
    } else {
        rcv_Toma_NozzleJoystick_RotationSpeed = slider->value();
        LogSensitivity(slider->value());
    }
}

// The new speed applies from the next LateUpdate. The log reads the preference back, so it shows
// what was stored.
void rcvTomaNozzleMovement::nozzleSensitivityControlFunction() {
    ui::Slider* slider = nozzleControlSensitivity_Slider.Get();
    if (!slider) return;
    auto& prefs = Prefs(world());
    prefs.SetFloat(keys::kNozzleSensitivity, slider->value());
    rcv_Toma_NozzleJoystick_RotationSpeed = slider->value();
    LogSensitivity(prefs.GetFloat(keys::kNozzleSensitivity, keys::kV1FloatDefault));
}

void rcvTomaNozzleMovement::LateUpdate() {
    // An unset joystick counts as centred, which keeps the hold buttons working without one.
    ui::Joystick* joystick = rcv_Toma_NozzleJoystick.Get();
    const float h = joystick ? joystick->Horizontal() : 0;
    const float v = joystick ? joystick->Vertical() : 0;
    if (h != 0 || v != 0) {
        // A joystick pushed along one axis only moves nothing, and the hold
        // buttons are not read on such a frame either.
        if (h != 0 && v != 0) inputJoystick();
        return;
    }
    if (rcv_TomaMainNozzleRight_bool || rcv_TomaMainNozzleLeft_bool || rcv_TomaMainNozzle2Up_bool ||
        rcv_TomaMainNozzle2Down_bool)
        oldInput();
}

// Raising reduces the angle. The limit is tested before the step, so the barrel may end up to one
// step past it: from 71 at speed 2 it goes to 69, and further calls do nothing.
void rcvTomaNozzleMovement::PitchUp() {
    GameObject* barrel = rcv_TomaMainNozzle2.Get();
    if (barrel && barrel->transform().localEulerAngles().x > kUpLimitLocalX)
        barrel->transform().Rotate({-rcv_Toma_NozzleJoystick_RotationSpeed, 0, 0});
}

void rcvTomaNozzleMovement::PitchDown() {
    GameObject* barrel = rcv_TomaMainNozzle2.Get();
    if (!barrel) return;
    // A world angle includes the tilt of the parents, so a sloping vehicle shifts where lowering
    // stops. From 14 at speed 3 the barrel reaches 17 and then waits for PitchUp.
    const float x = barrel->transform().eulerAngles().x;
    if (x < kDownBelowWorldX || x > kDownAboveWorldX)
        barrel->transform().Rotate({rcv_Toma_NozzleJoystick_RotationSpeed, 0, 0});
}

void rcvTomaNozzleMovement::Yaw(float delta) {
    GameObject* base = rcv_TomaMainNozzle.Get();
    if (!base) return;
    const Vector3 e = base->transform().localEulerAngles();
    base->transform().SetLocalEulerAngles({e.x, e.y, e.z + delta});
}

void rcvTomaNozzleMovement::oldInput() {
    const float speed = rcv_Toma_NozzleJoystick_RotationSpeed;
    // Right wins when both directions are held.
    const float yaw = rcv_TomaMainNozzleRight_bool ? speed : rcv_TomaMainNozzleLeft_bool ? -speed : 0;
    // While Up is held Down is not looked at, even when Up cannot move.
    if (rcv_TomaMainNozzle2Up_bool)
        PitchUp();
    else if (rcv_TomaMainNozzle2Down_bool)
        PitchDown();
    Yaw(yaw);
}

// Must be called only with a joystick that resolves, since it is used unchecked; LateUpdate
// ensures this by calling only after reading non-zero axes. The stick acts as a switch: h 0.7 with
// v 0.2 gives one full yaw step and no pitch, and exactly 0.5 gives nothing.
void rcvTomaNozzleMovement::inputJoystick() {
    ui::Joystick* joystick = rcv_Toma_NozzleJoystick.Get();
    const float speed = rcv_Toma_NozzleJoystick_RotationSpeed;
    const float h = joystick->Horizontal();
    const float v = joystick->Vertical();
    const float yaw = h > kJoystickThreshold ? speed : h < -kJoystickThreshold ? -speed : 0;
    if (v > kJoystickThreshold) {
        Log::Info("çalışıyor");
        PitchUp();
    } else if (v < -kJoystickThreshold) {
        PitchDown();
    }
    Yaw(yaw);
}

// ---- NozzleMovementV2 ----

void NozzleMovementV2::Describe(FieldVisitor& v) {
    v.Field("mainCam", mainCam);
    v.Field("mainNozzle", mainNozzle);
    v.Field("mainNozzleX", mainNozzleX);
    v.Field("mainNozzleXMovementSlider", mainNozzleXMovementSlider);
}

// The tower goes first because rotateCannon reads the barrel's world y and z, which then already
// include this frame's turn if the barrel hangs under the turret.
void NozzleMovementV2::Update() {
    rotateTower();
    rotateCannon();
}

void NozzleMovementV2::rotateTower() {
    GameObject* cam = mainCam.Get();
    GameObject* turret = mainNozzle.Get();
    if (!cam || !turret) return;
    Vector3 look = turret->transform().position() - cam->transform().position();
    // Dropping the height difference keeps the target level, however high the camera sits.
    look.y = 0;
    const Quaternion target = math::LookRotation(look, math::Up());
    // A share of the remaining turn, not a fixed angle: at 60 frames per second it is about 0.033,
    // so the turret slows as it nears the target.
    const float t = 2 * world().time().deltaTime();
    turret->transform().SetRotation(math::Lerp(turret->transform().rotation(), target, t));
}

void NozzleMovementV2::rotateCannon() {
    GameObject* barrel = mainNozzleX.Get();
    ui::Slider* slider = mainNozzleXMovementSlider.Get();
    if (!barrel || !slider) return;
    const Vector3 e = barrel->transform().eulerAngles();
    barrel->transform().SetRotation(math::Euler(slider->value(), e.y, e.z));
}

}  // namespace cordon::game
