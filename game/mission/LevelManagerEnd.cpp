// LevelManager's end of the mission: failure, completion at the police base,
// the reward count and the delayed result steps.

#include "game/ads/BannerAdManager.h"
#include "game/SceneHelpers.h"
#include "game/menus/LevelProgress.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace cordon::game {

namespace {
// Delays in seconds, all counted from MissionCompletedSteps. The panel starts the reward count at
// 1.7 and the end buttons stop time at 6.1, which leaves about 4.4 seconds between them.
constexpr float kCompletedPanelDelay = 1.7f;
constexpr float kRewardButtonDelay = 6.1f;
constexpr float kEndButtonsDelay = 6.1f;

void ShowBanner() {
    if (BannerAdManager* banner = BannerAdManager::Instance()) banner->ShowBanner();
}

// Null when the scene references or the vehicle in them are not set; callers pass the result to
// EngineOff, which accepts null, or test it themselves.
VehicleMovementControlV2* Vehicle(const Handle<SceneReferences>& refs) {
    return refs ? refs->VehicleMovementControlV2.Get() : nullptr;
}

void EngineOff(VehicleMovementControlV2* vehicle) {
    if (vehicle && vehicle->CarController) vehicle->CarController->engineRunning = false;
}
}  // namespace

// ---------------------------------------------------------------- failure

void LevelManager::CheckMissionFailConditions() {
    // Whoever sets a death flag calls this afterwards. Once the mission has failed, later deaths
    // change nothing: the first failure keeps its texts and its penalty.
    if (!_missionFailed && (PlayerCharacterDied || PlayerVehicleDied || ActivistDied)) MissionFailed();
}

void LevelManager::MissionFailed() {
    if (_missionFailed) return;
    // One line per outcome, for the headless runner's output.
    Log::Info(std::string("Mission failed: ") + (PlayerCharacterDied ? "the officer died"
                                                 : PlayerVehicleDied ? "the vehicle was destroyed"
                                                                     : "an activist was killed"));
    SetMissionFaied(true);
    OnMissionEnd.Raise();
    ShowBanner();

    if (!_missionFailedSoundPlay) {
        Play(PlayerVehicleDied ? BoomSound : MissionFailedSound);
        _missionFailedSoundPlay = true;
    }
    MissionEndButtonsActive();

    // Silence the scene but for the failure's own sounds; the global audio
    // pause would silence those too.
    for (AudioSource* s : world().FindObjectsOfType<AudioSource>())
        if (s != MissionFailedSound.Get() && s != BoomSound.Get()) s->mute = true;

    VehicleMovementControlV2* vehicle = Vehicle(_sceneReferences);
    if (vehicle) vehicle->VehicleMissionCompletedReset();
    EngineOff(vehicle);

    UIManager* ui = _ui.Get();
    if (!ui) return;
    SetShown(ui->MissionFailedPanel, true);
    SetShown(ui->PunishmentPointsTitleText, true);
    SetShown(ui->PlayerCharacterHealthIsOverText, false);
    SetShown(ui->PlayerVehicleHealthIsOverText, false);
    SetShown(ui->EnemyHealthIsOverText, false);
    SetShown(ui->TimesUPText, false);
    SetShown(ui->HealthIsOverPunishmentPointsText, false);
    SetShown(ui->KilledPunishmentPointsText, false);

    // The first reason that holds decides the texts and the penalty.
    const Handle<ui::Text>* reasonText = nullptr;
    const Handle<ui::Text>* penaltyText = nullptr;
    int penalty = 0;
    bool* taken = nullptr;
    if (PlayerCharacterDied) {
        reasonText = &ui->PlayerCharacterHealthIsOverText;
        penaltyText = &ui->HealthIsOverPunishmentPointsText;
        penalty = _playerCharacterDiedPunishmentMoney;
        taken = &_playerCharacterDiedPunishment;
    } else if (PlayerVehicleDied) {
        reasonText = &ui->PlayerVehicleHealthIsOverText;
        penaltyText = &ui->HealthIsOverPunishmentPointsText;
        penalty = _playerVehicleDiedPunishmentMoney;
        taken = &_playerVehicleDiedPunishment;
    } else if (ActivistDied) {
        reasonText = &ui->EnemyHealthIsOverText;
        penaltyText = &ui->KilledPunishmentPointsText;
        penalty = _activisteDiedPunishmentMoney;
        taken = &_activistDiedPunishment;
    } else {
        return;
    }
    SetShown(*reasonText, true);
    SetShown(*penaltyText, true);
    // The panel says what the failure costs: the officer's and the vehicle's
    // deaths share one text and cost different amounts.
    if (ui::Text* t = penaltyText->Get()) l10n::ShowArguments(*t, "-{0}", {static_cast<std::int64_t>(penalty)});
    if (!*taken) {
        // One attempt: a commit that fails leaves the money as it was and
        // tells the player so.
        auto& prefs = Prefs(world());
        CommitAct(world(), [&] {
            const int money = prefs.GetInt(keys::kMoney, keys::kMoneyDefault);
            prefs.SetInt(keys::kMoney, AddMoneySaturated(money, -static_cast<int64_t>(penalty)));
        });
        *taken = true;
    }
}

// ---------------------------------------------------------------- completion

void LevelManager::TryCompleteMission() {
    // A call that fails one of these tests does not use up the attempt. _vehicleEnteredRPDOnce is
    // set by the base's trigger, which then calls this.
    if (HasReturnedToRPD || !_objectivesCompleted || !_vehicleEnteredRPDOnce || !_enterVehicle) return;
    // Set before the check and kept when it fails: the one attempt is used.
    HasReturnedToRPD = true;
    // ActivistKilled covers the time before the death is reported, when ActivistDied is still
    // false.
    const bool noDeaths = !PlayerCharacterDied && !PlayerVehicleDied && !ActivistDied && !ActivistKilled;
    // The counts are compared again because _objectivesCompleted is a latch: with a target of 3, a
    // count that reached 3 and then went to 4 still has the latch set but fails here.
    if (!_missionCompleted && noDeaths && AllObjectivesMet() && HasReturnedToRPD) MissionCompletedSteps();
}

void LevelManager::MissionCompletedSteps() {
    if (!_missionCompleted)
        Log::Info("Mission completed: level " + std::to_string(CurrentLevel) + ", reward " +
                  std::to_string(RewardMoney));
    if (!_missionCompleted) SetMissionCompleted(true);
    if (_vehicleDoorContact) SetVehicleDoorContact(false);
    if (AudioSource* ambience = CityAmbienceSound.Get()) ambience->mute = true;
    OnMissionEnd.Raise();
    if (_sceneReferences)
        if (GameObject* siren = _sceneReferences->SirenSoundsManager.Get()) siren->SetActive(false);
    if (VehicleMovementControlV2* vehicle = Vehicle(_sceneReferences)) vehicle->VehicleMissionCompletedReset();
    if (UIManager* ui = _ui.Get()) SetShown(ui->MissionCompletedVignettePanel, true);

    // The reward and the completed mark are one commit: a kill or a full disk
    // never leaves the money paid for a level still to be won, or the level
    // won without its money. A failed commit leaves the reward unpaid and says so.
    auto& prefs = Prefs(world());
    const bool pay = !_missionCompletedReward;
    if (CommitAct(world(), [&] {
            if (pay) {
                const int money = prefs.GetInt(keys::kMoney, keys::kMoneyDefault);
                prefs.SetInt(keys::kMoney, AddMoneySaturated(money, RewardMoney));
            }
            LevelProgress::MarkCompleted(prefs, CurrentLevel);
        }))
        _missionCompletedReward = true;

    Invoke("MissionCompletedPanelActive", kCompletedPanelDelay);
    Invoke("MissionCompletedRewardButtonActive", kRewardButtonDelay);
    Invoke("MissionEndButtonsActive", kEndButtonsDelay);
}

void LevelManager::MissionCompletedPanelActive() {
    if (Camera* cam = MissionCompletedSceneCamera.Get()) cam->gameObject().SetActive(true);
    if (UIManager* ui = _ui.Get()) SetShown(ui->MissionCompletedPanel, true);
    VehicleMovementControlV2* vehicle = Vehicle(_sceneReferences);
    if (_sceneReferences && _sceneReferences->VehicleCameraSwitcher)
        _sceneReferences->VehicleCameraSwitcher->DisableAllCameras();
    EngineOff(vehicle);
    StartRoutine(EarnedPointsCounterRoutine());
    ShowBanner();
}

void LevelManager::MissionCompletedRewardButtonActive() {
    if (UIManager* ui = _ui.Get()) SetShown(ui->MissionCompletedRewardedAdButtonObject, true);
}

void LevelManager::MissionEndButtonsActive() {
    if (UIManager* ui = _ui.Get()) SetShown(ui->MissionEndButtonsObject, true);
    // Once the player has chosen the next scene (a late failure, or the end
    // buttons' delayed call, while it loads), time stays running: stopping it
    // would hand the next scene a stopped clock.
    if (world().System<SceneManager>().IsLoading()) return;
    world().time().SetTimeScale(0);
}

Routine LevelManager::EarnedPointsCounterRoutine() {
    // The counter and both sound flags are members, so a second run would carry on from the
    // reached amount and repeat neither sound.
    if (!_rewardMoneyCounterSoundPlay) {
        Play(RewardMoneyCounterSound);
        _rewardMoneyCounterSoundPlay = true;
    }
    const float reward = static_cast<float>(RewardMoney);
    // A duration of 0 or less has no rate to count at: the whole reward is
    // shown at once rather than dividing by zero.
    const bool instant = ScoreCounterDuration <= 0;
    const float speed = instant ? 0.0f : reward / ScoreCounterDuration;
    // With a reward of 0 the loop is skipped, no amount is written and the closing sound plays at
    // once.
    while (_rewardMoneyCounter < reward) {
        const float next = instant ? reward : _rewardMoneyCounter + world().time().deltaTime() * speed;
        // A reward of 500 over 2 seconds runs at 250 per second, so a frame of 0.02 seconds adds
        // 5. The clamp makes the last step land on the reward exactly, which ends the loop and
        // keeps the text from overshooting.
        _rewardMoneyCounter = math::Clamp(next, 0.0f, reward);
        if (UIManager* ui = _ui.Get())
            if (ui::Text* t = ui->EarnedPointsInformationText.Get())
                l10n::ShowArguments(*t, "+{0}", {static_cast<std::int64_t>(math::RoundHalfEven(_rewardMoneyCounter))});
        // Gives the frame back so that each step is drawn; the next pass uses the new frame's
        // time. The instant case also waits one frame before the closing sound.
        co_await NextFrame();
    }
    if (!_missionCompletedSoundPlay) {
        Play(MissionCompletedSound);
        _missionCompletedSoundPlay = true;
    }
}

}  // namespace cordon::game
