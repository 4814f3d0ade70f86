#pragma once
// The mission's state machine and the hub through which the vehicle, officer
// and activist scripts report what happens: the level number, the four
// objective counters with their targets and the HUD texts that show them,
// the officer and vehicle state properties (each raises its event only when
// its value changes), the death flags, and the end of the mission: failure
// with a money penalty, or completion at the police base with the reward.
//
// Invariants: _objectivesCompleted, MissionCompleted and MissionFaied only
// ever become true. A failure blocks completion; a completion does not block
// a later failure. The police base gives exactly one completion attempt.
// The counter setters write the HUD through _ui, so this component's first
// frame must come before any counter changes (execution order).

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace cordon::game {

class MissionReturnController;
class SceneReferences;
class UIManager;

class LevelManager : public Component, public Singleton<LevelManager> {
    CORDON_COMPONENT(LevelManager)
public:
    // ---- state properties (setting the value it has does nothing)
    bool EnterVehicle() const { return _enterVehicle; }
    void SetEnterVehicle(bool value);
    bool VehicleDoorContact() const { return _vehicleDoorContact; }
    void SetVehicleDoorContact(bool value);
    bool HasDetainedPerson() const { return _hasDetainedPerson; }
    void SetHasDetainedPerson(bool value);
    bool MissionFaied() const { return _missionFailed; }
    void SetMissionFaied(bool value);
    bool MissionCompleted() const { return _missionCompleted; }
    void SetMissionCompleted(bool value);

    // ---- objective counters: a new value re-checks the objectives and
    // refreshes the mission texts; nothing bounds them.
    int CurrentFire() const { return _currentFire; }
    void SetCurrentFire(int value);
    int CurrentActivistBarricade() const { return _currentActivistBarricade; }
    void SetCurrentActivistBarricade(int value);
    int CurrentActivist() const { return _currentActivist; }
    void SetCurrentActivist(int value);
    int CurrentActivistDetention() const { return _currentActivistDetention; }
    void SetCurrentActivistDetention(int value);

    int MaxFire = 0;
    int MaxActivistBarricade = 0;
    int MaxActivist = 0;
    int MaxActivistDetention = 0;

    int CurrentLevel = 1;

    // Death flags: plain fields; each writer calls CheckMissionFailConditions.
    bool PlayerCharacterDied = false;
    bool PlayerVehicleDied = false;
    bool ActivistDied = false;
    // An activist has been killed; its death is reported (ActivistDied) 8 s
    // later, but from the moment it happens the mission can no longer be won.
    bool ActivistKilled = false;

    // Set by a rewarded advert's reward; the running refill sees it and clears it.
    bool WaterFillingRewardedAdActive = false;
    bool AmmunitionLoadingRewardedAdActive = false;

    bool HasReturnedToRPD = false;

    Handle<AudioSource> SloganSound;
    Handle<AudioSource> MissionFailedSound, BoomSound;
    Handle<Camera> MissionCompletedSceneCamera;
    Handle<AudioSource> CityAmbienceSound, MissionCompletedSound, RewardMoneyCounterSound;
    int RewardMoney = 0;
    float ScoreCounterDuration = 0;

    Event<bool> OnEnterVehicleChanged;
    Event<bool> OnVehicleDoorContactChanged;
    Event<bool> OnHasDetainedPersonChanged;
    Event<bool> OnMissionCompletedChanged;
    Event<bool> OnMissionFailedChanged;
    Event<> OnMissionEnd;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override { ClearInstance(this); }

    void CompleteMissionForTest();
    void CheckMissionFailConditions();
    void TryCompleteMission();
    void ForceUpdateMissionInformationUI();

    bool ObjectivesCompleted() const { return _objectivesCompleted; }
    bool VehicleEnteredRPDOnce() const { return _vehicleEnteredRPDOnce; }
    bool MissionCompletedRewardPaid() const { return _missionCompletedReward; }
    float RewardMoneyCounter() const { return _rewardMoneyCounter; }
    Event<>& Mission1CompletedConditionsMet() { return OnMission1CompletedConditionsMet; }

private:
    friend class MissionReturnController;

    // Equality for all four: a count above its target does not meet it.
    bool AllObjectivesMet() const;
    void SetCounter(int& field, int value);
    void CheckObjectivesCompletion();
    void UpdateMissionInformationUI();
    void ShowCounter(int current, int target, int& lastShown, const Handle<ui::Text>& text, bool detention);

    void MissionFailed();
    void MissionCompletedSteps();
    void MissionCompletedPanelActive();
    void MissionCompletedRewardButtonActive();
    void MissionEndButtonsActive();
    Routine EarnedPointsCounterRoutine();

    bool _enterVehicle = false;
    bool _vehicleDoorContact = false;
    bool _hasDetainedPerson = false;
    bool _missionFailed = false;
    bool _missionCompleted = false;

    int _currentFire = 0, _currentActivistBarricade = 0, _currentActivist = 0, _currentActivistDetention = 0;
    int _lastFire = 0, _lastActivistBarricade = 0, _lastActivist = 0, _lastActivistDetention = 0;
    bool _objectivesCompleted = false;
    Event<> OnMission1CompletedConditionsMet;

    Handle<UIManager> _ui;
    Handle<SceneReferences> _sceneReferences;

    bool _missionFailedSoundPlay = false;
    bool _playerCharacterDiedPunishment = false;
    bool _playerVehicleDiedPunishment = false;
    bool _activistDiedPunishment = false;
    int _playerCharacterDiedPunishmentMoney = 0;
    int _playerVehicleDiedPunishmentMoney = 0;
    int _activisteDiedPunishmentMoney = 0;

    bool _vehicleEnteredRPDOnce = false;
    float _rewardMoneyCounter = 0;
    bool _missionCompletedReward = false;
    bool _rewardMoneyCounterSoundPlay = false;
    bool _missionCompletedSoundPlay = false;
};

// Adds or takes money without leaving [0, INT32_MAX]: a reward that would
// overflow the wallet stops at the largest amount, a penalty at 0.
int32_t AddMoneySaturated(int32_t wallet, int64_t change);

}  // namespace cordon::game
