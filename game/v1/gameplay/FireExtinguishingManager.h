#pragma once
// Version-1 fires and barricades.
//  - FireExtinguishingManager (one per fire): the fire's health, 100 down to
//    0 under the water stream or a gas cloud, regrowing without contact
//    (never from 0); at 0 the fire object is destroyed and counted. `Fire`
//    must be this component's object or an ancestor, so that the count is
//    taken once: the component ends with its fire at the end of that frame.
//  - activistBarricadeManager (one per goal zone): barricade colliders inside
//    count toward the barricade objective.
//  - BarricadeWarningBarTransformManager: a barricade's warning bar faces the
//    viewing camera.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Image;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class VehicleMovementControl;

class FireExtinguishingManager : public Component {
    CORDON_COMPONENT(FireExtinguishingManager)
public:
    Handle<VehicleMovementControl> vehicleMovementControl;  // found before the first frame
    Handle<GameObject> Fire;
    Handle<GameObject> FireExtinguishingBar;
    Handle<ui::Image> FireExtinguishingTrigger_Image;
    Handle<ui::Image> FireExtinguishingBarAmount_Image;
    Handle<ui::Text> FireExtinguishingPercentile_Text;
    float FireMaxHealth = 100;
    float DecreaseRate = 0;
    float WaterExtinguishingDuration = 0;
    float GasBombExtinguishingDuration = 0;
    std::vector<Handle<GameObject>> activeWaterAreas;
    std::vector<Handle<GameObject>> activeGasBombs;
    float IncreaseRate = 0;
    float WaterExtinguishingIncreaseDuration = 0;
    float GasBombExtinguishingIncreaseDuration = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Lower();
    void Raise();

    // Set once this fire has been counted: a `Fire` that is not this
    // component's own object (or an ancestor) leaves it running after the
    // flames are gone, and the count must not grow every frame.
    bool _putOut = false;
};

class activistBarricadeManager : public Component {
    CORDON_COMPONENT(activistBarricadeManager)
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class BarricadeWarningBarTransformManager : public Component {
    CORDON_COMPONENT(BarricadeWarningBarTransformManager)
public:
    Handle<VehicleMovementControl> vehicleMovementControl;  // found before the first frame
    Handle<GameObject> BarricadeWarningBar;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace cordon::game
