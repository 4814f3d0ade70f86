/*
 * Steers the water cannon: one setup of the HUD slider, then a turret turn and a barrel pitch on
 * every frame. The slider links the two phases, since RotateCannon reads back what Start or the
 * player put there, so SliderValue counts only at the start. The halves are independent: a missing
 * camera or turret stops only the turning, a missing barrel or slider only the pitching.
 */
#include "game/vehicle/NozzleMovementV3.h"

#include "game/mission/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"

namespace cordon::game {

void NozzleMovementV3::Describe(FieldVisitor& v) {
    v.Field("MainCam", MainCam);
    v.Field("MainNozzle", MainNozzle);
    v.Field("MainNozzleX", MainNozzleX);
    v.Field("SliderMinValue", SliderMinValue);
    v.Field("SliderMaxValue", SliderMaxValue);
    v.Field("SliderValue", SliderValue);
}

void NozzleMovementV3::Start() {
    UIManager* ui = UIManager::Required(kTypeName);
    ui::Slider* slider = ui ? ui->MainNozzleXMovementSlider.Get() : nullptr;
    if (!slider) return;
    // The range goes in before the value, so that a slider which clamps on assignment measures the
    // value against the new limits.
    slider->SetMinValue(SliderMinValue);
    slider->SetMaxValue(SliderMaxValue);
    slider->SetValue(SliderValue);
}

void NozzleMovementV3::Update() {
    RotateTower();
    RotateCannon();
}

void NozzleMovementV3::RotateTower() {
    GameObject* cam = MainCam.Get();
    GameObject* turret = MainNozzle.Get();
    if (!cam || !turret) return;
    Vector3 look = turret->transform().position() - cam->transform().position();
    look.y = 0;
    // A camera straight above the turret gives no direction to turn to.
    if (math::Magnitude(look) < 1e-4f) return;
    const Quaternion target = math::LookRotation(look, math::Up());
    // The share grows with frame time: a frame of 0.02 s closes 2 * 0.02 = 0.04 of the remaining
    // turn.
    turret->transform().SetRotation(
        math::Lerp(turret->transform().rotation(), target, kTurnRate * world().time().deltaTime()));
}

void NozzleMovementV3::RotateCannon() {
    GameObject* barrel = MainNozzleX.Get();
    UIManager* ui = UIManager::Required(kTypeName);
    ui::Slider* slider = ui ? ui->MainNozzleXMovementSlider.Get() : nullptr;
    if (!barrel || !slider) return;
    const Vector3 e = barrel->transform().eulerAngles();
    // Replaces the pitch alone; the other two angles are read back so that the barrel's heading
    // and roll survive.
    barrel->transform().SetRotation(math::Euler(slider->value(), e.y, e.z));
}

}  // namespace cordon::game
