/*
 * Turns trigger contacts into a fire's health meter and reports fires put out and barricades to
 * levelManager. For a fire, the physics callbacks only keep two contact lists; Update reads them
 * each frame to choose between Lower and Raise, using the rates that Start worked out beforehand.
 * Lower also carries out the one-time ending when the meter reaches 0. The barricade counter works
 * directly from enter and exit events and keeps no list. Both warning bars are turned in
 * LateUpdate, towards what the vehicle reference found in Start gives them.
 */
#include "game/v1/gameplay/FireExtinguishingManager.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void FireExtinguishingManager::Describe(FieldVisitor& v) {
    v.Field("Fire", Fire);
    v.Field("FireExtinguishingBar", FireExtinguishingBar);
    v.Field("FireExtinguishingTrigger_Image", FireExtinguishingTrigger_Image);
    v.Field("FireExtinguishingBarAmount_Image", FireExtinguishingBarAmount_Image);
    v.Field("FireExtinguishingPercentile_Text", FireExtinguishingPercentile_Text);
    v.Field("WaterExtinguishingDuration", WaterExtinguishingDuration);
    v.Field("GasBombExtinguishingDuration", GasBombExtinguishingDuration);
    v.Field("WaterExtinguishingIncreaseDuration", WaterExtinguishingIncreaseDuration);
    v.Field("GasBombExtinguishingIncreaseDuration", GasBombExtinguishingIncreaseDuration);
}

void FireExtinguishingManager::Start() {
    vehicleMovementControl.Reset(VehicleMovementControl::Find(world()));
    // The rates are worked out once from the four durations, so a duration changed after Start has
    // no effect on this fire.
    const v1::MeterRates rates =
        v1::MeterRatesFor(vehicleMovementControl.Get(), WaterExtinguishingDuration, WaterExtinguishingIncreaseDuration,
                          GasBombExtinguishingDuration, GasBombExtinguishingIncreaseDuration);
    DecreaseRate = rates.decrease;
    IncreaseRate = rates.increase;
}

void FireExtinguishingManager::OnTriggerStay(Collider& other) {
    GameObject& obj = other.gameObject();
    if (other.CompareTag(tags::kWaterContact)) {
        // A stay event repeats for as long as the contact lasts. Comparing the size before and
        // after AddOnce shows whether the object is new, so the log gets one line per contact
        // instead of one per physics step.
        const size_t before = activeWaterAreas.size();
        v1::AddOnce(activeWaterAreas, obj);
        if (activeWaterAreas.size() != before) Log::Info("Su teması başladı: " + obj.name());
    } else if (other.CompareTag(tags::kGasGrenadeContact)) {
        const size_t before = activeGasBombs.size();
        v1::AddOnce(activeGasBombs, obj);
        if (activeGasBombs.size() != before) Log::Info("Gaz teması başladı: " + obj.name());
    } else if (other.CompareTag(tags::kWaterContactOutline)) {
        // The outline contact only switches the image; it is on neither list and so does not lower
        // the fire.
        SetShown(FireExtinguishingTrigger_Image, true);
    }
}

void FireExtinguishingManager::OnTriggerExit(Collider& other) {
    const GameObject& obj = other.gameObject();
    if (other.CompareTag(tags::kWaterContact)) {
        if (v1::RemoveObject(activeWaterAreas, obj)) Log::Info("Su teması sona erdi: " + obj.name());
    } else if (other.CompareTag(tags::kGasGrenadeContact)) {
        if (v1::RemoveObject(activeGasBombs, obj)) Log::Info("Gaz teması sona erdi: " + obj.name());
    } else if (other.CompareTag(tags::kWaterContactOutline)) {
        SetShown(FireExtinguishingTrigger_Image, false);
    }
}

void FireExtinguishingManager::Update() {
    // Drawn before the meter changes, so the bar and text show the value left by the previous
    // frame.
    v1::ShowMeter(world(), FireExtinguishingBarAmount_Image.Get(), FireExtinguishingPercentile_Text.Get(),
                  FireMaxHealth);
    // Any number of contacts gives the same DecreaseRate: two water areas and a gas cloud together
    // work no faster than one area.
    if (!activeWaterAreas.empty() || !activeGasBombs.empty())
        Lower();
    else
        Raise();
    // Comes after the test above, so an entry dropped here has still counted in this frame.
    v1::PruneContacts(activeWaterAreas, activeGasBombs);
}

void FireExtinguishingManager::Lower() {
    FireMaxHealth = v1::LowerMeter(world(), FireMaxHealth, DecreaseRate);
    // The exact comparison relies on LowerMeter ending on precisely 0, not merely close to it.
    if (FireMaxHealth != 0 || _putOut) return;
    _putOut = true;
    if (GameObject* fire = Fire.Get()) world().Destroy(fire);
    if (levelManager* lm = levelManager::Instance()) ++lm->currentFire;
    // The vehicle standing in this fire's damage volume stops losing health;
    // a volume it still touches switches the drain on again next step.
    if (VehiclesHealthManager* health = VehiclesHealthManager::Instance()) health->playerReduceHealth_bool = false;
}

// Does not look at _putOut; that a fire at 0 stays out rests on RaiseMeter.
void FireExtinguishingManager::Raise() { FireMaxHealth = v1::RaiseMeter(world(), FireMaxHealth, IncreaseRate); }

void FireExtinguishingManager::LateUpdate() {
    if (GameObject* bar = FireExtinguishingBar.Get())
        v1::FaceAwayFromViewer(bar->transform(), vehicleMovementControl.Get());
}

// Counts colliders, not objects: a barricade with two tagged colliders adds 2 on entry and takes 2
// off on exit.
void activistBarricadeManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kActivistBarricade)) return;
    if (levelManager* lm = levelManager::Instance()) ++lm->currentActivistBarricade;
}

void activistBarricadeManager::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(tags::kActivistBarricade)) return;
    // An entry is not counted while there is no levelManager, so its exit may find the count at 0;
    // the test keeps it from going below.
    if (levelManager* lm = levelManager::Instance(); lm && lm->currentActivistBarricade != 0)
        --lm->currentActivistBarricade;
}

void BarricadeWarningBarTransformManager::Describe(FieldVisitor& v) {
    v.Field("BarricadeWarningBar", BarricadeWarningBar);
}

void BarricadeWarningBarTransformManager::Start() {
    vehicleMovementControl.Reset(VehicleMovementControl::Find(world()));
}

void BarricadeWarningBarTransformManager::LateUpdate() {
    if (GameObject* bar = BarricadeWarningBar.Get())
        v1::FaceAwayFromViewer(bar->transform(), vehicleMovementControl.Get());
}

}  // namespace cordon::game
