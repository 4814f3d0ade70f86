#include "game/mission/UIManager.h"

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingCanvas.h"

namespace cordon::game {

void UIManager::Describe(FieldVisitor& v) {
    v.Field("HealthBarImage", HealthBarImage);
    v.Field("ArmorBarImage", ArmorBarImage);
    v.Field("GasMaskBarImage", GasMaskBarImage);
    v.Field("HealthBarText", HealthBarText);
    v.Field("ArmorBarText", ArmorBarText);
    v.Field("GasMaskBarText", GasMaskBarText);
    v.Field("LeftJoystick", LeftJoystick);
    v.Field("JumpButton", JumpButton);
    v.Field("TouchField", TouchField);
    v.Field("UIPlayerCharacterObject", UIPlayerCharacterObject);
    v.Field("PlayerCharacterControlObject", PlayerCharacterControlObject);
    v.Field("VehicleInformationText", VehicleInformationText);
    v.Field("VehicleHealthBarImage", VehicleHealthBarImage);
    v.Field("VehicleArmorBarImage", VehicleArmorBarImage);
    v.Field("VehicleHealthBarText", VehicleHealthBarText);
    v.Field("VehicleArmorBarText", VehicleArmorBarText);
    v.Field("WaterBar", WaterBar);
    v.Field("WaterBarImage", WaterBarImage);
    v.Field("WaterBarText", WaterBarText);
    v.Field("WaterFillingPanel", WaterFillingPanel);
    v.Field("WaterFillingBarImage", WaterFillingBarImage);
    v.Field("WaterFillingDurationText", WaterFillingDurationText);
    v.Field("GasAmmoBar", GasAmmoBar);
    v.Field("GasAmmoImages", GasAmmoImages);
    v.Field("CurrentAmmoText", CurrentAmmoText);
    v.Field("AmmunitionLoadingPanel", AmmunitionLoadingPanel);
    v.Field("AmmunitionLoadingBarImage", AmmunitionLoadingBarImage);
    v.Field("AmmunitionLoadingDurationText", AmmunitionLoadingDurationText);
    v.Field("MainNozzleXMovementSlider", MainNozzleXMovementSlider);
    v.Field("UIPlayerVehicleObject", UIPlayerVehicleObject);
    v.Field("VehicleDriveButtonObject", VehicleDriveButtonObject);
    v.Field("VehicleMechanicsControlObject", VehicleMechanicsControlObject);
    v.Field("MovingMechanicsControlObject", MovingMechanicsControlObject);
    v.Field("SirenAndAnonsControlObject", SirenAndAnonsControlObject);
    v.Field("WarningPanel", WarningPanel);
    v.Field("WarningVehicleFire1Text", WarningVehicleFire1Text);
    v.Field("WarningVehicleFire2Text", WarningVehicleFire2Text);
    v.Field("WarningVehicleFire3Text", WarningVehicleFire3Text);
    v.Field("HudObject", HudObject);
    v.Field("MissionBriefingPanel", MissionBriefingPanel);
    v.Field("TTRCVInformationText", TTRCVInformationText);
    v.Field("TTZPTInformationText", TTZPTInformationText);
    v.Field("FireInformationText", FireInformationText);
    v.Field("ActivistBarricadeInformationText", ActivistBarricadeInformationText);
    v.Field("ActivistInformationText", ActivistInformationText);
    v.Field("ActivistDetentionInformationText", ActivistDetentionInformationText);
    v.Field("UIMissionInformationObject", UIMissionInformationObject);
    v.Field("Mission1Object", Mission1Object);
    v.Field("Mission2Object", Mission2Object);
    v.Field("MissionFailedPanel", MissionFailedPanel);
    v.Field("PlayerCharacterHealthIsOverText", PlayerCharacterHealthIsOverText);
    v.Field("PlayerVehicleHealthIsOverText", PlayerVehicleHealthIsOverText);
    v.Field("EnemyHealthIsOverText", EnemyHealthIsOverText);
    v.Field("TimesUPText", TimesUPText);
    v.Field("PunishmentPointsTitleText", PunishmentPointsTitleText);
    v.Field("HealthIsOverPunishmentPointsText", HealthIsOverPunishmentPointsText);
    v.Field("KilledPunishmentPointsText", KilledPunishmentPointsText);
    v.Field("MissionCompletedPanel", MissionCompletedPanel);
    v.Field("MissionCompletedVignettePanel", MissionCompletedVignettePanel);
    v.Field("EarnedPointsInformationText", EarnedPointsInformationText);
    v.Field("MissionCompletedVignetteImage", MissionCompletedVignetteImage);
    v.Field("MissionEndButtonsObject", MissionEndButtonsObject);
    v.Field("MissionCompletedRewardedAdButtonObject", MissionCompletedRewardedAdButtonObject);
    v.Field("PausePanel", PausePanel);
    v.Field("SettingsPanel", SettingsPanel);
    v.Field("PauseButton", PauseButton);
}

void UIManager::SetObjectShown(GameObject& obj, bool shown) { obj.SetActive(shown); }

void UIManager::SetShown(const Object& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

void UIManager::Awake() { RegisterInstance(this); }

void UIManager::OnEnable() {
    if (Instance() != this) return;
    LevelManager* level = LevelManager::Instance();
    if (!level) {
        Log::Error(gameObject().Path() +
                   ": UIManager: no LevelManager is registered when the HUD is enabled; LevelManager must be "
                   "created first (execution order)");
        return;
    }
    level->OnEnterVehicleChanged.Add(this, &UIManager::HandleEnterVehicle);
    level->OnVehicleDoorContactChanged.Add(this, &UIManager::HandleVehicleDoorContact);
    level->OnHasDetainedPersonChanged.Add(this, &UIManager::HandleHasDetainedPerson);
    level->OnMissionCompletedChanged.Add(this, &UIManager::HandleMissionCompleted);
    level->OnMissionFailedChanged.Add(this, &UIManager::HandleMissionFailed);
    _subscribed = true;
}

void UIManager::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnEnterVehicleChanged.RemoveAll(this);
        level->OnVehicleDoorContactChanged.RemoveAll(this);
        level->OnHasDetainedPersonChanged.RemoveAll(this);
        level->OnMissionCompletedChanged.RemoveAll(this);
        level->OnMissionFailedChanged.RemoveAll(this);
    }
}

void UIManager::Start() {
    SceneReferences* refs = SceneReferences::Instance();
    VehicleMovementControlV2* vehicle = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    if (!vehicle) {
        Log::Error(gameObject().Path() + ": UIManager: no vehicle is registered in SceneReferences at the first frame");
        return;
    }
    if (!vehicle->HasArmorMechanics) SetShown(MovingMechanicsControlObject, false);
    if (vehicle->bZptDriveActive) {
        SetShown(GasAmmoBar, true);
        SetShown(CurrentAmmoText, true);
        SetShown(TTZPTInformationText, true);
    } else {
        SetShown(WaterBar, true);
        SetShown(TTRCVInformationText, true);
    }
}

void UIManager::HandleEnterVehicle(bool inVehicle) {
    SetShown(UIPlayerVehicleObject, inVehicle);
    SetShown(VehicleMechanicsControlObject, inVehicle);
    SetShown(SirenAndAnonsControlObject, inVehicle);
    SetShown(MainNozzleXMovementSlider, inVehicle);
    SetShown(UIPlayerCharacterObject, !inVehicle);
    SetShown(TouchField, !inVehicle);
    // The walking joystick and jump button would lie under the steering
    // wheel and keep answering the walk keys while the officer drives.
    SetShown(PlayerCharacterControlObject, !inVehicle);
}

void UIManager::HandleVehicleDoorContact(bool contact) {
    if (!_hasDetained) SetShown(VehicleDriveButtonObject, contact);
}

void UIManager::HandleHasDetainedPerson(bool detained) {
    _hasDetained = detained;
    if (detained) SetShown(VehicleDriveButtonObject, false);
}

void UIManager::HandleMissionCompleted(bool completed) {
    if (completed) CloseAllGameplayUI();
}

void UIManager::HandleMissionFailed(bool failed) {
    if (failed) CloseAllGameplayUI();
}

void UIManager::CloseAllGameplayUI() {
    SceneReferences* refs = SceneReferences::Instance();
    if (refs && refs->VehicleMovementControlV2) SetShown(refs->VehicleMovementControlV2->DrivingCanvas, false);
    SetShown(PauseButton, false);
    SetShown(UIPlayerVehicleObject, false);
    SetShown(UIMissionInformationObject, false);
    SetShown(PlayerCharacterControlObject, false);
    SetShown(TouchField, false);
    SetShown(VehicleMechanicsControlObject, false);
    SetShown(SirenAndAnonsControlObject, false);
    SetShown(VehicleDriveButtonObject, false);
    SetShown(MainNozzleXMovementSlider, false);
    SetShown(HudObject, false);
}

}  // namespace cordon::game
