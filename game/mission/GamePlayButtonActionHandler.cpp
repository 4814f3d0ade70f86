/*
 * Routes press, release and click events from ButtonManager to the boarding, camera, pause, weapon
 * and advert code. Start connects three handlers and OnDisable takes them off again, with
 * _subscribed recording whether there is anything to remove. Press and release touch only the four
 * armour flags, while a completed click goes through the switch in HandleButtonClicked. Where a
 * case keeps state, the flag is changed before the call, event or icon update that depends on it,
 * and that order has to be kept.
 */
#include "game/mission/GamePlayButtonActionHandler.h"

#include "game/SceneHelpers.h"
#include "game/ads/RewardedAdManager.h"
#include "game/mission/ButtonManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cordon::game {

using ButtonType = EnumTypes::ButtonType;
using RewardType = RewardedAdManager::RewardType;

namespace {
// Only asks for the advert; no reward is granted here. Without a manager the request is logged and
// forgotten, not queued.
void RequestRewarded(RewardType type) {
    if (RewardedAdManager* ads = RewardedAdManager::Instance())
        ads->ShowRewardedAd(type);
    else
        Log::Error(
            "GamePlayButtonActionHandler: no RewardedAdManager in the scene; the rewarded advert request is dropped");
}
}  // namespace

void GamePlayButtonActionHandler::Describe(FieldVisitor& v) {
    v.Field("bWindowArmorUp", bWindowArmorUp);
    v.Field("bWindowArmorDown", bWindowArmorDown);
    v.Field("bBarricadeArmorUp", bBarricadeArmorUp);
    v.Field("bBarricadeArmorDown", bBarricadeArmorDown);
    v.Field("bFlashingLightsControl", bFlashingLightsControl);
    v.Field("bShot", bShot);
    v.Field("bWaterFillingPanelClose", bWaterFillingPanelClose);
    v.Field("AmmunitionLoadingPanelClose", AmmunitionLoadingPanelClose);
}

void GamePlayButtonActionHandler::Awake() { RegisterInstance(this); }

void GamePlayButtonActionHandler::Start() {
    // A duplicate that lost the registration in Awake must not subscribe, or one click would be
    // handled twice and a toggle would flip back at once.
    if (Instance() != this) return;
    ButtonManager* buttons = ButtonManager::Instance();
    if (!buttons) {
        Log::Error(gameObject().Path() +
                   ": GamePlayButtonActionHandler: no ButtonManager is registered; the gameplay buttons do nothing");
        // _subscribed stays false on this path, so OnDisable has nothing to undo.
        return;
    }
    buttons->OnButtonClicked.Add(this, &GamePlayButtonActionHandler::HandleButtonClicked);
    buttons->OnPointerDownEvent.Add(this, &GamePlayButtonActionHandler::HandlePointerDown);
    buttons->OnPointerUpEvent.Add(this, &GamePlayButtonActionHandler::HandlePointerUp);
    _subscribed = true;
}

// The manager is looked up again because it may already be gone when the scene closes. Clearing
// the flag first makes a repeated call return at the top.
void GamePlayButtonActionHandler::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    if (ButtonManager* buttons = ButtonManager::Instance()) {
        buttons->OnButtonClicked.RemoveAll(this);
        buttons->OnPointerDownEvent.RemoveAll(this);
        buttons->OnPointerUpEvent.RemoveAll(this);
    }
}

// One mapping serves both press and release, so the two cannot disagree about which flag a button
// owns. Other types give nullptr, and their press and release events are then ignored.
bool* GamePlayButtonActionHandler::HoldFlag(ButtonType type) {
    switch (type) {
        case ButtonType::BarricadeArmorUp: return &bBarricadeArmorUp;
        case ButtonType::BarricadeArmorDown: return &bBarricadeArmorDown;
        case ButtonType::WindowArmorUp: return &bWindowArmorUp;
        case ButtonType::WindowArmorDown: return &bWindowArmorDown;
        default: return nullptr;
    }
}

void GamePlayButtonActionHandler::HandlePointerDown(ButtonType type) {
    if (bool* flag = HoldFlag(type)) *flag = true;
}

void GamePlayButtonActionHandler::HandlePointerUp(ButtonType type) {
    if (bool* flag = HoldFlag(type)) *flag = false;
}

// Serves two weapons with one button. While bZptDriveActive is set, each click raises
// OnAmmoShotToggled with true, so there is no off click, and the water flag is forced off.
// Otherwise clicks alternate the spray: the first raises true, the second false. With no vehicle
// the water path is taken.
void GamePlayButtonActionHandler::Shot() {
    SceneReferences* refs = SceneReferences::Instance();
    VehicleMovementControlV2* vehicle = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    if (vehicle && vehicle->bZptDriveActive) {
        bShot = false;
        OnAmmoShotToggled.Raise(true);
        return;
    }
    bShot = !bShot;
    // Subscribers may change bShot during this call. If the flag goes to true and the cannon
    // clears it, the icon update below reads false and shows the spray as off.
    OnShotToggled.Raise(bShot);
    // After the subscribers: the water cannon clears bShot when it cannot spray.
    if (ButtonManager* buttons = ButtonManager::Required(kTypeName)) buttons->SetButtonIcon(ButtonType::Shot, bShot);
}

void GamePlayButtonActionHandler::HandleButtonClicked(ButtonType type) {
    SceneReferences* refs = SceneReferences::Instance();
    GameManager* game = GameManager::Instance();
    switch (type) {
        case ButtonType::FlashingLights:
            bFlashingLightsControl = !bFlashingLightsControl;
            if (ButtonManager* buttons = ButtonManager::Required(kTypeName))
                buttons->SetButtonIcon(ButtonType::FlashingLights, bFlashingLightsControl);
            break;
        case ButtonType::DriveVehicle:
            // Boarding first: it sets EnterVehicle, which the completion attempt needs.
            refs->VehicleMovementControlV2->DriveVehicleButtonClicked();
            // Comes after boarding so that the refresh works with the state that boarding has just
            // set.
            refs->VehicleCameraSwitcher->ForceRefresh();
            if (LevelManager* level = LevelManager::Required(kTypeName)) level->TryCompleteMission();
            game->PlayerVehicleAudioListenerActive();
            break;
        case ButtonType::ExitVehicle:
            refs->VehicleMovementControlV2->ExitVehicleButtonClicked();
            game->PlayerCharacterAudioListenerActive();
            break;
        case ButtonType::VehicleCameraSwitcher: refs->VehicleCameraSwitcher->SwitchCamera(); break;
        case ButtonType::Shot: Shot(); break;
        case ButtonType::WaterFillingPanelClose:
            // Set before the event, so a subscriber that reads the flag while handling it already
            // finds true. Nothing in this class sets it back to false.
            bWaterFillingPanelClose = true;
            OnWaterFillingPanelToggled.Raise(false);
            break;
        case ButtonType::WaterFillingRewardedAd: RequestRewarded(RewardType::WaterFilling); break;
        case ButtonType::Pause:
            // PauseButtonClicked picks its branch from this flag, so the flip has to come first.
            // From false, the click sets true, time stops, and the icon is given the same true.
            game->Pause = !game->Pause;
            game->PauseButtonClicked();
            if (ButtonManager* buttons = ButtonManager::Required(kTypeName))
                buttons->SetButtonIcon(ButtonType::Pause, game->Pause);
            break;
        case ButtonType::Settings: game->SettingsButtonClicked(); break;
        case ButtonType::ReturnToPausePanel: game->ReturnToPausePanelButtonClicked(); break;
        case ButtonType::AmmunitionLoadingPanelClose:
            // Same order as for the water panel: the flag is true by the time subscribers hear the
            // event.
            AmmunitionLoadingPanelClose = true;
            OnAmmunitionLoadingPanelToggled.Raise(false);
            break;
        case ButtonType::AmmunitionLoadingRewardedAd: RequestRewarded(RewardType::AmmunitionLoading); break;
        case ButtonType::MissionStart:
            // Only hides the briefing; this case changes neither the time scale nor any mission
            // state.
            if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->MissionBriefingPanel, false);
            break;
        case ButtonType::MissionCompleted2xRewardedAd: RequestRewarded(RewardType::MissionCompleted2xReward); break;
        default: break;  // the hold buttons act on press and release only
    }
}

}  // namespace cordon::game
