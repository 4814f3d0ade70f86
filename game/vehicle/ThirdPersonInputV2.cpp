/*
 * Passes the HUD's touch input on to the officer in two stages each frame, locomotion first and
 * camera look second. Two handles to the control are in play: Control, resolved in Start, receives
 * the values, while thirdPersonUserControl is only asked for canMove. A missing joystick or button
 * reads as no input, and a missing rig or look field skips just the camera stage.
 */
#include "game/vehicle/ThirdPersonInputV2.h"

#include "game/mission/UIManager.h"
#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Joystick.h"

namespace cordon::game {

namespace {
// The horizontal drag is scaled up by this much; the vertical one is not.
constexpr float kHorizontalLookFactor = 200;
}  // namespace

void ThirdPersonInputV2::Describe(FieldVisitor& v) {
    v.Field("thirdPersonUserControl", thirdPersonUserControl);
    v.Field("cineCam", cineCam);
    v.Field("sensitivityX", sensitivityX);
    v.Field("sensitivityY", sensitivityY);
}

void ThirdPersonInputV2::Start() {
    Control.Reset(GetComponent<ThirdPersonUserControl>());
    const std::string where = gameObject().Path() + ": ThirdPersonInputV2.";
    if (!Control) Log::Error(where + "Control: no ThirdPersonUserControl on this object; the officer gets no input");
    if (!thirdPersonUserControl) Log::Error(where + "thirdPersonUserControl: not set; the officer gets no input");
    if (!cineCam) Log::Error(where + "cineCam: not set; the look area turns nothing");
}

void ThirdPersonInputV2::Update() {
    ThirdPersonUserControl* control = Control.Get();
    ThirdPersonUserControl* gate = thirdPersonUserControl.Get();
    UIManager* hud = UIManager::Instance();
    // Nothing is written when one of these is missing, so the control keeps the values it was last
    // fed.
    if (!control || !gate || !hud) return;
    ui::Joystick* joystick = hud->LeftJoystick.Get();

    if (!gate->canMove) {
        control->m_Jump = false;
        control->Hinput = 0;
        control->Vinput = 0;
        // Zeroing the control alone would let a stick still held over feed its old deflection once
        // the lock opens.
        if (joystick) joystick->ResetInput();
        return;
    }
    const FixedButton* jump = hud->JumpButton.Get();
    control->m_Jump = jump && jump->Pressed;
    control->Hinput = joystick ? joystick->Horizontal() : 0;
    control->Vinput = joystick ? joystick->Vertical() : 0;

    FreeLookCamera* rig = cineCam.Get();
    const FixedTouchField* field = hud->TouchField.Get();
    if (!rig || !field) return;
    const float scale = LookDragScale(world());
    // With a scale of 1, both sensitivities at 0.5 and a drag of 3 on each axis, X moves by 3 *
    // 200 * 0.5 = 300 and Y by 1.5.
    rig->m_XAxis.Value += field->TouchDist.x * kHorizontalLookFactor * sensitivityX * scale;
    rig->m_YAxis.Value += field->TouchDist.y * sensitivityY * scale;
}

}  // namespace cordon::game
