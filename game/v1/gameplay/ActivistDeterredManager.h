#pragma once
// A version-1 activist's deterrence meter: 100 untouched, down to 0 under the
// water stream or a gas cloud, back up without contact (never from 0). At 0
// the activist surrenders, once. While the officer cuffs the activist it
// counts CuffetDuration down and locks the officer's movement; the bar above
// the activist turns toward the viewing camera after every frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Image;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class ActivistCharacterControllerManager;
class ThirdPersonUserControl;
class VehicleMovementControl;

class ActivistDeterredManager : public Component {
    CORDON_COMPONENT(ActivistDeterredManager)
public:
    Handle<ActivistCharacterControllerManager> activistCharacterControllerManager;
    Handle<VehicleMovementControl> vehicleMovementControl;  // found before the first frame
    Handle<ThirdPersonUserControl> thirdPersonUserControl;
    Handle<GameObject> ActivistDeterredBar;
    Handle<ui::Image> ActivistDeterredBarAmount_Image;
    Handle<ui::Text> ActivistDeterredPercentileText;
    Handle<ui::Text> ActivistSurrenderWarningText;
    Handle<ui::Text> ActivistDiedWarningText;
    float ActivistMaxDeterred = 100;
    bool bActivistContactControl = false;
    float DecreaseRate = 0;  // points per second under contact
    float WaterDeterredDuration = 0;
    float GasBombDeterredDuration = 0;
    std::vector<Handle<GameObject>> activeWaterAreas;
    std::vector<Handle<GameObject>> activeGasBombs;
    float IncreaseRate = 0;  // points per second without contact
    float WaterDeterredIncreaseDuration = 0;
    float GasBombDeterredIncreaseDuration = 0;
    Handle<ui::Text> ActivistCuffedWarningText;
    Handle<ui::Text> ActivistDetainedWarningText;
    float CuffetDuration = 0;  // counts down to 0 while cuffing
    Handle<GameObject> PlayerPoliceCanvas;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Lower();
    void Raise();
    void SetCanMove(bool on);
};

}  // namespace cordon::game
