/*
 * Feeds one frame of player input per Update, in two stages: movement into Control, then look drag
 * into the camera rig. Start must run first, because it fills Control from this object. The lock
 * is read from thirdPersonUserControl while the values are written to Control, so the two handles
 * may name different components.
 */
#include "game/v1/gameplay/ThirdPersonInput.h"

#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/core/World.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Joystick.h"

namespace cordon::game {

namespace {
// The horizontal drag is scaled up by this much; the vertical one is not.
constexpr float kHorizontalLookFactor = 200;
}

void ThirdPersonInput::Describe(FieldVisitor& v) {
    v.Required("thirdPersonUserControl", thirdPersonUserControl);
    v.Required("LeftJoystick", LeftJoystick);
    v.Required("JumpButton", JumpButton);
    v.Required("TouchField", TouchField);
    v.Field("Control", Control);
    v.Required("cineCam", cineCam);
    v.Field("sensitivityX", sensitivityX);
    v.Field("sensitivityY", sensitivityY);
}

void ThirdPersonInput::Start() {
    Control.Reset(GetComponent<ThirdPersonUserControl>());
    LogUnsetReferences(*this);
    if (!Control)
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() +
                   "': Control: no ThirdPersonUserControl on the object");
}

void ThirdPersonInput::Update() {
    ThirdPersonUserControl* control = Control.Get();
    ThirdPersonUserControl* gate = thirdPersonUserControl.Get();
    ui::Joystick* joystick = LeftJoystick.Get();
    // Without these three nothing is written, so Control keeps its last values.
    if (!control || !gate || !joystick) return;

    if (!gate->canMove) {
        control->m_Jump = false;
        control->Hinput = 0;
        control->Vinput = 0;
        joystick->ResetInput();
        // Returning here also skips the look drag, so the camera does not turn while movement is
        // locked.
        return;
    }
    // The level, not the edge: holding the button asks for a jump every frame.
    control->m_Jump = JumpButton && JumpButton->Pressed;
    control->Hinput = joystick->Horizontal();
    control->Vinput = joystick->Vertical();

    FreeLookCamera* rig = cineCam.Get();
    FixedTouchField* field = TouchField.Get();
    // Movement is already written by now; a missing rig or touch field costs only the look.
    if (!rig || !field) return;
    const float scale = LookDragScale(world());
    // With a drag of 2, sensitivity 0.5 and scale 1, X gains 200 and Y gains 1.
    rig->m_XAxis.Value += field->TouchDist.x * kHorizontalLookFactor * sensitivityX * scale;
    rig->m_YAxis.Value += field->TouchDist.y * sensitivityY * scale;
}

}  // namespace cordon::game
