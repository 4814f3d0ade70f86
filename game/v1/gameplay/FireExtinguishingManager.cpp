#include "game/v1/gameplay/FireExtinguishingManager.h"

#include <algorithm>
#include <string>

#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/levelManager.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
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
    const VehicleMovementControl* vmc = vehicleMovementControl.Get();
    if (vmc && vmc->bZptDriveActive) {
        DecreaseRate = 100 / GasBombExtinguishingDuration;
        IncreaseRate = 100 / GasBombExtinguishingIncreaseDuration;
    } else {
        DecreaseRate = 100 / WaterExtinguishingDuration;
        IncreaseRate = 100 / WaterExtinguishingIncreaseDuration;
    }
}

void FireExtinguishingManager::OnTriggerStay(Collider& other) {
    GameObject& obj = other.gameObject();
    if (other.CompareTag("rcv_WaterContact")) {
        const size_t before = activeWaterAreas.size();
        v1::AddOnce(activeWaterAreas, obj);
        if (activeWaterAreas.size() != before) Log::Info("Su teması başladı: " + obj.name());
    } else if (other.CompareTag("rcv_GasGrenadeContact")) {
        const size_t before = activeGasBombs.size();
        v1::AddOnce(activeGasBombs, obj);
        if (activeGasBombs.size() != before) Log::Info("Gaz teması başladı: " + obj.name());
    } else if (other.CompareTag("rcv_WaterContactOutline")) {
        v1panel::ShowOf(FireExtinguishingTrigger_Image, true);
    }
}

void FireExtinguishingManager::OnTriggerExit(Collider& other) {
    const GameObject& obj = other.gameObject();
    if (other.CompareTag("rcv_WaterContact")) {
        if (v1::RemoveObject(activeWaterAreas, obj)) Log::Info("Su teması sona erdi: " + obj.name());
    } else if (other.CompareTag("rcv_GasGrenadeContact")) {
        if (v1::RemoveObject(activeGasBombs, obj)) Log::Info("Gaz teması sona erdi: " + obj.name());
    } else if (other.CompareTag("rcv_WaterContactOutline")) {
        v1panel::ShowOf(FireExtinguishingTrigger_Image, false);
    }
}

void FireExtinguishingManager::Update() {
    if (ui::Image* fill = FireExtinguishingBarAmount_Image.Get()) fill->SetFillAmount(FireMaxHealth / 100);
    if (ui::Text* t = FireExtinguishingPercentile_Text.Get()) t->text = v1::PercentText(world(), FireMaxHealth);
    if (!activeWaterAreas.empty() || !activeGasBombs.empty())
        Lower();
    else
        Raise();
    if (const rcvTomaItemsControls* tank = rcvTomaItemsControls::Instance();
        tank && !tank->waterContactControlObjectActive_bool)
        activeWaterAreas.clear();
    v1::RemoveDestroyed(activeWaterAreas);
    v1::RemoveDestroyed(activeGasBombs);
}

void FireExtinguishingManager::Lower() {
    FireMaxHealth = std::max(0.0f, FireMaxHealth - DecreaseRate * world().time().deltaTime());
    if (FireMaxHealth != 0) return;
    if (GameObject* fire = Fire.Get()) world().Destroy(fire);
    if (levelManager* lm = levelManager::Instance()) ++lm->currentFire;
    // The vehicle standing in this fire's damage volume stops losing health;
    // a volume it still touches switches the drain on again next step.
    if (VehiclesHealthManager* health = VehiclesHealthManager::Instance()) health->playerReduceHealth_bool = false;
}

void FireExtinguishingManager::Raise() {
    if (FireMaxHealth <= 0 || FireMaxHealth >= 100) return;
    FireMaxHealth = std::min(100.0f, FireMaxHealth + IncreaseRate * world().time().deltaTime());
}

void FireExtinguishingManager::LateUpdate() {
    if (GameObject* bar = FireExtinguishingBar.Get())
        v1::FaceAwayFromViewer(bar->transform(), vehicleMovementControl.Get());
}

void activistBarricadeManager::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("activist_Barricade")) return;
    if (levelManager* lm = levelManager::Instance()) ++lm->currentActivistBarricade;
}

void activistBarricadeManager::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("activist_Barricade")) return;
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
