/*
 * Runs one activist's meter as a producer and a consumer joined by flags. The trigger callbacks
 * fill the contact sets, FixedUpdate turns them into meter changes and raises _uiDirty,
 * _surrenderStateChanged, _deathStateChanged or _detentionFinished, and Update consumes these to
 * switch the bar and its labels. The activist's own state lives in EnemyAI: this code sets
 * SurrenderActive there but only reads DetentionActive and DeathActive. Latches such as
 * _surrenderUIShown keep a state that lasts many frames from switching its labels again.
 */
#include "game/activists/ActivistDeterredManagerV2.h"

#include <algorithm>

#include "game/activists/EnemyAI.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cordon::game {

// Contact sets, rates and the UI latches are not described, so they start from their defaults in
// the header.
void ActivistDeterredManagerV2::Describe(FieldVisitor& v) {
    v.Field("_enemyAI", _enemyAI);
    v.Field("_bar", _bar);
    v.Field("_waterTriggerImage", _waterTriggerImage);
    v.Field("_gasTriggerImage", _gasTriggerImage);
    v.Field("_valueImage", _valueImage);
    v.Field("_valueText", _valueText);
    v.Field("_activistSurrenderWarningText", _activistSurrenderWarningText);
    v.Field("_activistDiedWarningText", _activistDiedWarningText);
    v.Field("_activistMaxDeterred", _activistMaxDeterred);
    v.Field("_lastActivistDeterred", _lastActivistDeterred);
    v.Field("_waterDeterredDuration", _waterDeterredDuration);
    v.Field("_gasBombDeterredDuration", _gasBombDeterredDuration);
    v.Field("_waterDeterredIncreaseDuration", _waterDeterredIncreaseDuration);
    v.Field("_gasBombDeterredIncreaseDuration", _gasBombDeterredIncreaseDuration);
    v.Field("_activistCuffedWarningText", _activistCuffedWarningText);
    v.Field("_activistDetainedWarningText", _activistDetainedWarningText);
    v.Field("_cuffetDuration", _cuffetDuration);
}

// One pair of rates is picked here and then used for both kinds of contact; FixedUpdate does not
// ask again which hazard is touching.
void ActivistDeterredManagerV2::Start() {
    if (hazards::GasGrenadeVehicle()) {
        _decreaseRate = hazards::RatePerSecond(_gasBombDeterredDuration);
        _increaseRate = hazards::RatePerSecond(_gasBombDeterredIncreaseDuration);
    } else {
        _decreaseRate = hazards::RatePerSecond(_waterDeterredDuration);
        _increaseRate = hazards::RatePerSecond(_waterDeterredIncreaseDuration);
    }
}

// The nozzle flag only affects the bar and the water icon. The meter falls only while one of the
// two contact sets is non-empty.
void ActivistDeterredManagerV2::OnTriggerEnter(Collider& other) {
    hazards::ApplyContactEnter(other, _activeWaterAreas, _activeGasBombs, _inNozzleRange);
}

void ActivistDeterredManagerV2::OnTriggerExit(Collider& other) {
    hazards::ApplyContactExit(other, _activeWaterAreas, _activeGasBombs, _inNozzleRange);
}

void ActivistDeterredManagerV2::FixedUpdate() {
    EnemyAI* ai = _enemyAI.Get();
    const float dt = world().time().deltaTime();
    // Gone clouds are dropped in every state, so that a dead or cuffed
    // activist's bar does not keep a gas contact that no longer exists.
    hazards::DropDestroyed(_activeGasBombs);
    // Death is tested before detention, so it also stops a running cuffing countdown. The flag is
    // raised again in each step, and _deathUISet in Update makes the labels change once.
    if (ai && ai->DeathActive) {
        _deathStateChanged = true;
        return;
    }
    if (ai && ai->DetentionActive) {
        // The finish is reported one step after the time reaches 0: with 0.05 s left and steps of
        // 0.02 s the value goes 0.03, 0.01, 0, and the fourth step sets _detentionFinished.
        if (_cuffetDuration > 0)
            _cuffetDuration = std::max(_cuffetDuration - dt, 0.0f);
        else
            _detentionFinished = true;
        return;
    }

    // Water counts only while the shot runs, so its end empties the whole set without waiting for
    // exit events.
    if (!_activeWaterAreas.empty() && hazards::ShotInactive()) _activeWaterAreas.clear();
    hazards::DropDestroyed(_activeWaterAreas);

    const float before = _activistMaxDeterred;
    if (!_activeWaterAreas.empty() || !_activeGasBombs.empty()) {
        // With the meter at 50, a rate of 20 and a step of 0.02 s, this gives 49.6. The clamp
        // makes the test for 0 below exact.
        _activistMaxDeterred = std::max(_activistMaxDeterred - _decreaseRate * dt, 0.0f);
        if (!hazards::Approximately(before, _activistMaxDeterred)) _uiDirty = true;
        // Contact can go on after the meter has reached 0, so the SurrenderActive test is what
        // keeps the mission count from rising in each further step.
        if (_activistMaxDeterred <= 0 && ai && !ai->SurrenderActive) {
            ai->SurrenderActive = true;
            _surrenderStateChanged = true;
            if (LevelManager* level = LevelManager::Instance()) level->SetCurrentActivist(level->CurrentActivist() + 1);
        }
    } else if (_activistMaxDeterred > 0 && _activistMaxDeterred < 100) {
        _activistMaxDeterred = std::min(_activistMaxDeterred + _increaseRate * dt, 100.0f);
        if (!hazards::Approximately(before, _activistMaxDeterred)) _uiDirty = true;
    }
}

// Cuffing, surrender and death are handled in this order so that, when several fall into one
// frame, the death block runs last and its label is the one left showing.
void ActivistDeterredManagerV2::Update() {
    UpdateBar();
    UpdateIcons();
    UpdateCuffing();
    if (_uiDirty) {
        RefreshMeter();
        _uiDirty = false;
    }
    if (_surrenderStateChanged) {
        if (!_surrenderUIShown) {
            _surrenderUIShown = true;
            hazards::SetComponentObjectActive(_valueText, false);
            hazards::SetComponentObjectActive(_activistSurrenderWarningText, true);
        }
        _surrenderStateChanged = false;
    }
    if (_deathStateChanged) {
        if (!_deathUISet) {
            _deathUISet = true;
            hazards::SetComponentObjectActive(_valueImage, false);
            hazards::SetComponentObjectActive(_valueText, false);
            hazards::SetComponentObjectActive(_activistSurrenderWarningText, false);
            hazards::SetComponentObjectActive(_activistCuffedWarningText, false);
            hazards::SetComponentObjectActive(_activistDetainedWarningText, false);
            hazards::SetComponentObjectActive(_activistDiedWarningText, true);
        }
        _deathStateChanged = false;
    }
}

void ActivistDeterredManagerV2::UpdateBar() {
    const EnemyAI* ai = _enemyAI.Get();
    const bool state = ai && (ai->SurrenderActive || ai->DetentionActive || ai->DeathActive);
    const bool wanted = state || _inNozzleRange || !_activeWaterAreas.empty() || !_activeGasBombs.empty();
    if (wanted == _uiActive) return;
    _uiActive = wanted;
    hazards::SetObjectActive(_bar, wanted);
    // -1 lies outside the meter's range of 0 to 100, so RefreshMeter cannot take the next value
    // for one already drawn.
    if (wanted) _lastActivistDeterred = -1;
}

// Gas takes precedence: at most one icon is wanted at a time, and water needs both nozzle range
// and a running shot.
void ActivistDeterredManagerV2::UpdateIcons() {
    const bool gas = !_activeGasBombs.empty();
    const bool water = !gas && _inNozzleRange && hazards::ShotActive();
    hazards::SetComponentObjectActive(_gasTriggerImage, gas);
    hazards::SetComponentObjectActive(_waterTriggerImage, water);
}

// Two one-time stages: the first locks the officer when the cuffing begins, the second lets him go
// after FixedUpdate has counted the time down.
void ActivistDeterredManagerV2::UpdateCuffing() {
    const EnemyAI* ai = _enemyAI.Get();
    if (!ai || !ai->DetentionActive) return;
    UIManager* hud = UIManager::Instance();
    const SceneReferences* refs = SceneReferences::Instance();
    ThirdPersonUserControl* officer = refs ? refs->ThirdPersonUserControl.Get() : nullptr;
    if (!_detentionUISet) {
        _detentionUISet = true;
        hazards::SetComponentObjectActive(_valueImage, false);
        hazards::SetComponentObjectActive(_valueText, false);
        hazards::SetComponentObjectActive(_activistSurrenderWarningText, false);
        hazards::SetComponentObjectActive(_activistDiedWarningText, false);
        hazards::SetComponentObjectActive(_activistDetainedWarningText, false);
        hazards::SetComponentObjectActive(_activistCuffedWarningText, true);
        if (hud) hazards::SetObjectActive(hud->PlayerCharacterControlObject, false);
        if (officer) officer->canMove = false;
    }
    if (_detentionFinished && !_detentionEnded) {
        // Set before the checks on the officer, because PlayerDetentionManagerV2 waits for
        // DetentionEnded(); a return below keeps the controls locked but still leaves the cuffing
        // finished.
        _detentionEnded = true;
        hazards::SetComponentObjectActive(_activistCuffedWarningText, false);
        hazards::SetComponentObjectActive(_activistDetainedWarningText, true);
        // The officer's death locks him for good; the end of a cuffing that
        // was under way must not hand a dead officer his controls back. His
        // damage receiver knows at once; the mission's flag only 4 s later.
        const LevelManager* level = LevelManager::Instance();
        if (level && level->PlayerCharacterDied) return;
        GameObject* body = refs ? refs->PlayerCharacter.Get() : nullptr;
        const auto* damage = body ? body->GetComponent<PlayerCharacterDamageReceiverManager>() : nullptr;
        if (damage && damage->_diedSoundPlay) return;
        if (hud) hazards::SetObjectActive(hud->PlayerCharacterControlObject, true);
        if (officer) officer->canMove = true;
    }
}

void ActivistDeterredManagerV2::RefreshMeter() {
    if (hazards::Approximately(_activistMaxDeterred, _lastActivistDeterred)) return;
    // The fill amount is a share of 1, so a meter of 75 gives 0.75.
    if (ui::Image* fill = _valueImage.Get()) fill->SetFillAmount(_activistMaxDeterred * INV_100);
    if (ui::Text* text = _valueText.Get()) text->text = hazards::MeterText(_activistMaxDeterred);
    _lastActivistDeterred = _activistMaxDeterred;
}

}  // namespace cordon::game
