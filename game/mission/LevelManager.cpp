/*
 * Holds the mission's state flags and objective counters and mirrors the counters on the HUD.
 * Every counter setter ends in SetCounter, which ignores an unchanged value, and otherwise stores
 * it, checks the objectives and then refreshes the texts. The refresh compares each count with the
 * one last shown, so Start forces a first full drawing once it has the UI handle. The boolean
 * properties take a shorter path that stores the value and raises its event. AddMoneySaturated
 * stands apart and uses no mission state.
 */
#include "game/mission/LevelManager.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void LevelManager::Describe(FieldVisitor& v) {
    // A target of 0 is allowed and counts as met from the start, because the counters also begin
    // at 0.
    v.AtLeast("MaxFire", MaxFire, 0);
    v.AtLeast("MaxActivistBarricade", MaxActivistBarricade, 0);
    v.AtLeast("MaxActivist", MaxActivist, 0);
    v.AtLeast("MaxActivistDetention", MaxActivistDetention, 0);
    v.Field("SloganSound", SloganSound);
    v.Field("MissionFailedSound", MissionFailedSound);
    v.Field("BoomSound", BoomSound);
    v.AtLeast("_playerCharacterDiedPunishmentMoney", _playerCharacterDiedPunishmentMoney, 0);
    v.AtLeast("_playerVehicleDiedPunishmentMoney", _playerVehicleDiedPunishmentMoney, 0);
    v.AtLeast("_activisteDiedPunishmentMoney", _activisteDiedPunishmentMoney, 0);
    v.Required("MissionCompletedSceneCamera", MissionCompletedSceneCamera);
    v.Field("CityAmbienceSound", CityAmbienceSound);
    v.Field("MissionCompletedSound", MissionCompletedSound);
    v.Field("RewardMoneyCounterSound", RewardMoneyCounterSound);
    v.AtLeast("RewardMoney", RewardMoney, 0);
    v.Above("ScoreCounterDuration", ScoreCounterDuration, 0);
    v.Method("CompleteMissionForTest", this, &LevelManager::CompleteMissionForTest);
    v.Method("CheckMissionFailConditions", this, &LevelManager::CheckMissionFailConditions);
    v.Method("TryCompleteMission", this, &LevelManager::TryCompleteMission);
    v.Method("MissionCompletedPanelActive", this, &LevelManager::MissionCompletedPanelActive);
    v.Method("MissionCompletedRewardButtonActive", this, &LevelManager::MissionCompletedRewardButtonActive);
    v.Method("MissionEndButtonsActive", this, &LevelManager::MissionEndButtonsActive);
}

void LevelManager::Awake() {
    // A duplicate instance leaves here and keeps the default CurrentLevel of 1.
    if (!RegisterInstance(this)) return;
    CurrentLevel = Prefs(world()).GetInt(keys::kSelectedLevel, keys::kSelectedLevelDefault);
}

void LevelManager::Start() {
    // Read for the log line only; the amount is not kept.
    const int money = Prefs(world()).GetInt(keys::kMoney, keys::kMoneyDefault);
    Log::Info("Money:" + std::to_string(money) + "$");
    // Until this handle is set, counter changes are stored and checked but draw nothing. They also
    // leave the last-shown values alone, and the forced update below then catches up.
    _ui.Reset(UIManager::Instance());
    _sceneReferences.Reset(SceneReferences::Instance());
    // The counters and their last-shown values both start at 0, so an ordinary refresh would see
    // no difference and a text such as "0/5" would not be drawn.
    ForceUpdateMissionInformationUI();
}

// ---------------------------------------------------------------- properties

namespace {
// The field is written before the event, so a subscriber that asks the getter sees the new value.
// One that sets the same value again stops at the comparison, which prevents an endless loop.
void SetAndRaise(bool& field, bool value, const Event<bool>& changed) {
    if (field == value) return;
    field = value;
    changed.Raise(value);
}
}  // namespace

void LevelManager::SetEnterVehicle(bool value) { SetAndRaise(_enterVehicle, value, OnEnterVehicleChanged); }
void LevelManager::SetVehicleDoorContact(bool value) {
    SetAndRaise(_vehicleDoorContact, value, OnVehicleDoorContactChanged);
}
void LevelManager::SetHasDetainedPerson(bool value) {
    SetAndRaise(_hasDetainedPerson, value, OnHasDetainedPersonChanged);
}
void LevelManager::SetMissionFaied(bool value) { SetAndRaise(_missionFailed, value, OnMissionFailedChanged); }
void LevelManager::SetMissionCompleted(bool value) { SetAndRaise(_missionCompleted, value, OnMissionCompletedChanged); }

// The field is passed by reference so that the four counters share one path. Writing a counter
// directly would skip both the objective check and the text.
void LevelManager::SetCounter(int& field, int value) {
    if (field == value) return;
    field = value;
    CheckObjectivesCompletion();
    UpdateMissionInformationUI();
}

void LevelManager::SetCurrentFire(int value) { SetCounter(_currentFire, value); }
void LevelManager::SetCurrentActivistBarricade(int value) { SetCounter(_currentActivistBarricade, value); }
void LevelManager::SetCurrentActivist(int value) { SetCounter(_currentActivist, value); }
void LevelManager::SetCurrentActivistDetention(int value) { SetCounter(_currentActivistDetention, value); }

// Goes through the setters so that checks, events and texts run as in play. The objectives become
// met at the last counter that actually changes. This meets the objectives only; it does not
// itself complete the mission.
void LevelManager::CompleteMissionForTest() {
    SetCurrentFire(MaxFire);
    SetCurrentActivistBarricade(MaxActivistBarricade);
    SetCurrentActivist(MaxActivist);
    SetCurrentActivistDetention(MaxActivistDetention);
}

// ---------------------------------------------------------------- objectives

bool LevelManager::AllObjectivesMet() const {
    return _currentFire == MaxFire && _currentActivistBarricade == MaxActivistBarricade &&
           _currentActivist == MaxActivist && _currentActivistDetention == MaxActivistDetention;
}

// Works in both directions for the instructions but only once for the event. With a target of 5,
// reaching 5 as the last open objective raises the event and shows Mission2Object; a sixth brings
// Mission1Object back, and returning to 5 switches the panels again without a second event.
void LevelManager::CheckObjectivesCompletion() {
    const bool allMet = AllObjectivesMet();
    if (allMet && !_objectivesCompleted) {
        // Latched before raising, so a subscriber that changes a counter and comes back through
        // this check cannot raise the event again.
        _objectivesCompleted = true;
        OnMission1CompletedConditionsMet.Raise();
    }
    // The instructions follow the current counts; the latch above does not.
    if (UIManager* ui = _ui.Get()) {
        SetShown(ui->Mission1Object, !allMet);
        SetShown(ui->Mission2Object, allMet);
    }
}

// Records the count as shown even when the text is missing, so later refreshes do not retry it.
// The colour follows equality: 3/5 is red, 5/5 green and 6/5 red again.
void LevelManager::ShowCounter(int current, int target, int& lastShown, const Handle<ui::Text>& text, bool detention) {
    lastShown = current;
    if (ui::Text* t = text.Get()) {
        l10n::ShowArguments(*t, "{0}/{1}", {std::int64_t{current}, std::int64_t{target}});
        t->color = current == target ? Color::Green() : Color::Red();
    }
    // Mutes the slogans once the detention target is reached. Nothing in this function unmutes
    // them if the count moves away again. With a target of 0 they are muted at the first drawing.
    if (detention && current == target)
        if (AudioSource* slogans = SloganSound.Get()) slogans->mute = true;
}

// Rewrites only the counts that changed: when fires go from 2 to 3, the other three texts are left
// alone. Targets are not compared, so a changed target shows up only with the next change of its
// count or a forced update. Only the detention call passes true, which lets it mute the slogans.
void LevelManager::UpdateMissionInformationUI() {
    UIManager* ui = _ui.Get();
    if (!ui) return;
    if (_currentFire != _lastFire) ShowCounter(_currentFire, MaxFire, _lastFire, ui->FireInformationText, false);
    if (_currentActivistBarricade != _lastActivistBarricade)
        ShowCounter(_currentActivistBarricade, MaxActivistBarricade, _lastActivistBarricade,
                    ui->ActivistBarricadeInformationText, false);
    if (_currentActivist != _lastActivist)
        ShowCounter(_currentActivist, MaxActivist, _lastActivist, ui->ActivistInformationText, false);
    if (_currentActivistDetention != _lastActivistDetention)
        ShowCounter(_currentActivistDetention, MaxActivistDetention, _lastActivistDetention,
                    ui->ActivistDetentionInformationText, true);
}

// Draws all four whatever was shown before and brings the last-shown values up to date, so the
// next ordinary refresh compares against the right numbers.
void LevelManager::ForceUpdateMissionInformationUI() {
    UIManager* ui = _ui.Get();
    if (!ui) return;
    ShowCounter(_currentFire, MaxFire, _lastFire, ui->FireInformationText, false);
    ShowCounter(_currentActivistBarricade, MaxActivistBarricade, _lastActivistBarricade,
                ui->ActivistBarricadeInformationText, false);
    ShowCounter(_currentActivist, MaxActivist, _lastActivist, ui->ActivistInformationText, false);
    ShowCounter(_currentActivistDetention, MaxActivistDetention, _lastActivistDetention,
                ui->ActivistDetentionInformationText, true);
}

// The sum is formed in 64 bits so that passing INT32_MAX can be seen instead of overflowing. A
// wallet of 100 with a change of -250 gives -150 and returns 0; 2147483647 plus 500 stays at
// 2147483647. The change itself must lie far enough from the 64-bit limits for the addition to
// fit.
int32_t AddMoneySaturated(int32_t wallet, int64_t change) {
    const int64_t sum = static_cast<int64_t>(wallet) + change;
    if (sum < 0) return 0;
    if (sum > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(sum);
}

}  // namespace cordon::game
