#pragma once
// The water cannon's turret and barrel. Every frame the turret turns, eased,
// toward the horizontal direction from the camera to the turret (so it
// points where the camera looks past it, whatever the camera's height), and
// the barrel takes the HUD slider's value as its pitch in degrees. Before
// its first frame it gives the HUD slider its range and starting value.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::game {

class NozzleMovementV3 : public Component {
    CORDON_COMPONENT(NozzleMovementV3)
public:
    static constexpr float kTurnRate = 2.0f;  // share of the remaining turn per second

    Handle<GameObject> MainCam;
    Handle<GameObject> MainNozzle;   // turned about the vertical
    Handle<GameObject> MainNozzleX;  // pitched
    float SliderMinValue = 0;
    float SliderMaxValue = 0;
    float SliderValue = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void RotateTower();
    void RotateCannon();
};

}  // namespace cordon::game
