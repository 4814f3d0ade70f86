/*
 * Switches groups of HUD objects in answer to LevelManager's events and gives other scripts one
 * place to reach those objects. Awake registers the instance, OnEnable subscribes the handlers,
 * and Start makes the one-time choice between the water and the grenade displays from the
 * registered vehicle. After that the handlers do the work: boarding swaps the on-foot and vehicle
 * groups, door contact and a detainee together decide on the drive button, and either mission
 * ending closes the gameplay UI. LevelManager must be registered before OnEnable, and the vehicle
 * must be in SceneReferences before Start.
 */
#include "game/mission/UIManager.h"

#include "game/SceneHelpers.h"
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

// Registers each HUD handle as required, under a string equal to its member name. A handle added
// to the header needs its own line here too, and a renamed one a changed string, which the scene
// data then has to follow.
void UIManager::Describe(FieldVisitor& v) {
    v.Required("HealthBarImage", HealthBarImage);
    v.Required("ArmorBarImage", ArmorBarImage);
    v.Required("GasMaskBarImage", GasMaskBarImage);
    v.Required("HealthBarText", HealthBarText);
    v.Required("ArmorBarText", ArmorBarText);
    v.Required("GasMaskBarText", GasMaskBarText);
    v.Required("LeftJoystick", LeftJoystick);
    v.Required("JumpButton", JumpButton);
    v.Required("TouchField", TouchField);
    v.Required("UIPlayerCharacterObject", UIPlayerCharacterObject);
    v.Required("PlayerCharacterControlObject", PlayerCharacterControlObject);
    v.Required("VehicleInformationText", VehicleInformationText);
    v.Required("VehicleHealthBarImage", VehicleHealthBarImage);
    v.Required("VehicleArmorBarImage", VehicleArmorBarImage);
    v.Required("VehicleHealthBarText", VehicleHealthBarText);
    v.Required("VehicleArmorBarText", VehicleArmorBarText);
    v.Required("WaterBar", WaterBar);
    v.Required("WaterBarImage", WaterBarImage);
    v.Required("WaterBarText", WaterBarText);
    v.Required("WaterFillingPanel", WaterFillingPanel);
    v.Required("WaterFillingBarImage", WaterFillingBarImage);
    v.Required("WaterFillingDurationText", WaterFillingDurationText);
    v.Required("GasAmmoBar", GasAmmoBar);
    v.Required("GasAmmoImages", GasAmmoImages);
    v.Required("CurrentAmmoText", CurrentAmmoText);
    v.Required("AmmunitionLoadingPanel", AmmunitionLoadingPanel);
    v.Required("AmmunitionLoadingBarImage", AmmunitionLoadingBarImage);
    v.Required("AmmunitionLoadingDurationText", AmmunitionLoadingDurationText);
    v.Required("MainNozzleXMovementSlider", MainNozzleXMovementSlider);
    v.Required("UIPlayerVehicleObject", UIPlayerVehicleObject);
    v.Required("VehicleDriveButtonObject", VehicleDriveButtonObject);
    v.Required("VehicleMechanicsControlObject", VehicleMechanicsControlObject);
    v.Required("MovingMechanicsControlObject", MovingMechanicsControlObject);
    v.Required("SirenAndAnonsControlObject", SirenAndAnonsControlObject);
    v.Required("WarningPanel", WarningPanel);
    v.Required("WarningVehicleFire1Text", WarningVehicleFire1Text);
    v.Required("WarningVehicleFire2Text", WarningVehicleFire2Text);
    v.Required("WarningVehicleFire3Text", WarningVehicleFire3Text);
    v.Required("HudObject", HudObject);
    v.Required("MissionBriefingPanel", MissionBriefingPanel);
    v.Required("TTRCVInformationText", TTRCVInformationText);
    v.Required("TTZPTInformationText", TTZPTInformationText);
    v.Required("FireInformationText", FireInformationText);
    v.Required("ActivistBarricadeInformationText", ActivistBarricadeInformationText);
    v.Required("ActivistInformationText", ActivistInformationText);
    v.Required("ActivistDetentionInformationText", ActivistDetentionInformationText);
    v.Required("UIMissionInformationObject", UIMissionInformationObject);
    v.Required("Mission1Object", Mission1Object);
    v.Required("Mission2Object", Mission2Object);
    v.Required("MissionFailedPanel", MissionFailedPanel);
    v.Required("PlayerCharacterHealthIsOverText", PlayerCharacterHealthIsOverText);
    v.Required("PlayerVehicleHealthIsOverText", PlayerVehicleHealthIsOverText);
    v.Required("EnemyHealthIsOverText", EnemyHealthIsOverText);
    v.Required("TimesUPText", TimesUPText);
    v.Required("PunishmentPointsTitleText", PunishmentPointsTitleText);
    v.Required("HealthIsOverPunishmentPointsText", HealthIsOverPunishmentPointsText);
    v.Required("KilledPunishmentPointsText", KilledPunishmentPointsText);
    v.Required("MissionCompletedPanel", MissionCompletedPanel);
    v.Required("MissionCompletedVignettePanel", MissionCompletedVignettePanel);
    v.Required("EarnedPointsInformationText", EarnedPointsInformationText);
    v.Required("MissionCompletedVignetteImage", MissionCompletedVignetteImage);
    v.Required("MissionEndButtonsObject", MissionEndButtonsObject);
    v.Required("MissionCompletedRewardedAdButtonObject", MissionCompletedRewardedAdButtonObject);
    v.Required("PausePanel", PausePanel);
    v.Required("SettingsPanel", SettingsPanel);
    v.Required("PauseButton", PauseButton);
}

void UIManager::Awake() { RegisterInstance(this); }

void UIManager::OnEnable() {
    // Awake does not stop a second UIManager whose registration is refused, so it is turned away
    // here. Otherwise two instances would answer the same events.
    if (Instance() != this) return;
    LevelManager* level = LevelManager::Instance();
    if (!level) {
        Log::Error(gameObject().Path() +
                   ": UIManager: no LevelManager is registered when the HUD is enabled; LevelManager must be "
                   "created first (execution order)");
        // The handlers stay unconnected and the HUD keeps its present state; subscribing is tried
        // again only when the component is next enabled.
        return;
    }
    level->OnEnterVehicleChanged.Add(this, &UIManager::HandleEnterVehicle);
    level->OnVehicleDoorContactChanged.Add(this, &UIManager::HandleVehicleDoorContact);
    level->OnHasDetainedPersonChanged.Add(this, &UIManager::HandleHasDetainedPerson);
    level->OnMissionCompletedChanged.Add(this, &UIManager::HandleMissionCompleted);
    level->OnMissionFailedChanged.Add(this, &UIManager::HandleMissionFailed);
    // Set only after all five subscriptions, so that OnDisable knows whether there is anything to
    // undo.
    _subscribed = true;
}

void UIManager::OnDisable() {
    if (!_subscribed) return;
    // Cleared before the lookup, so the state is right even when LevelManager has already gone and
    // there is nothing left to remove from. Removing the handlers also keeps a later OnEnable from
    // adding them twice.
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
    // The handle is filled when a vehicle wakes, so the vehicle has to be spawned before this
    // Start runs. Without it none of the choices below is made, and the HUD keeps the displays the
    // scene gave it.
    VehicleMovementControlV2* vehicle = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    if (!vehicle) {
        Log::Error(gameObject().Path() + ": UIManager: no vehicle is registered in SceneReferences at the first frame");
        return;
    }
    // This only hides the group; for a vehicle that has the mechanics, the scene itself must
    // already show it.
    if (!vehicle->HasArmorMechanics) SetShown(MovingMechanicsControlObject, false);
    // Each branch only shows its own displays and hides nothing of the other's, so both sets must
    // start hidden in the scene.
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
    // Both directions go through the same list: true shows the first four and hides the last
    // three, false does the reverse. A new group belongs here with either inVehicle or !inVehicle,
    // or it stays on after the change.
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
    // Contact changes are ignored while a detainee is held, in both directions; the button is
    // already hidden then.
    if (!_hasDetained) SetShown(VehicleDriveButtonObject, contact);
}

void UIManager::HandleHasDetainedPerson(bool detained) {
    // Remembered for HandleVehicleDoorContact. For example, contact true shows the button,
    // detained true hides it, and a further contact true is ignored. Detained false does not bring
    // the button back; the next contact true does.
    _hasDetained = detained;
    if (detained) SetShown(VehicleDriveButtonObject, false);
}

void UIManager::HandleMissionCompleted(bool completed) {
    // A change back to false is ignored: nothing closed here is shown again by this handler.
    if (completed) CloseAllGameplayUI();
}

void UIManager::HandleMissionFailed(bool failed) {
    if (failed) CloseAllGameplayUI();
}

void UIManager::CloseAllGameplayUI() {
    SceneReferences* refs = SceneReferences::Instance();
    // The driving canvas belongs to the vehicle and not to this registry, so it is reached through
    // SceneReferences. With no vehicle it is skipped and the rest is still closed.
    if (refs && refs->VehicleMovementControlV2) SetShown(refs->VehicleMovementControlV2->DrivingCanvas, false);
    // Groups of both modes are hidden without asking whether the officer is driving or on foot.
    // The failure, result and pause panels are left alone, so the scripts that show them do not
    // depend on the order of the calls.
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
