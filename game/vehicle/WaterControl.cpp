/*
 * Runs the water cannon's tank as a cycle of shooting, draining, refilling and standing idle. The
 * shot toggle starts ShootWaterRoutine, which drains the tank every frame and, once it is empty,
 * calls StartFilling; that locks the shot button and starts FillWaterRoutine, which unlocks it at
 * the end. Both routines test _state on every pass, so changing the state is enough to end them at
 * their next step. Each change of the water level goes through OnWaterChanged to the HUD.
 */
#include "game/vehicle/WaterControl.h"

#include <algorithm>

#include "game/SceneHelpers.h"
#include "game/mission/ButtonManager.h"
#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/mission/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

using ButtonType = EnumTypes::ButtonType;

const EnumNames& WaterControl::WaterStateNames() {
    static const EnumNames names{"Idle", "Shooting", "Filling"};
    return names;
}

void WaterControl::Describe(FieldVisitor& v) {
    v.Enum("_state", _state, WaterStateNames());
    v.Field("_waterPS", _waterPS);
    v.Field("_waterTrigger", _waterTrigger);
    v.Field("_waterSound", _waterSound);
    v.Field("_waterMaxCapacity", _waterMaxCapacity);
    v.Field("_waterCapacity", _waterCapacity);
    v.Field("_waterReductionDuration", _waterReductionDuration);
    v.Field("_waterFillingDuration", _waterFillingDuration);
    v.Field("_waterReductionRate", _waterReductionRate);
    v.Field("_waterFillingRate", _waterFillingRate);
    v.Field("_timerCooldown", _timerCooldown);
    v.Field("_timerInterval", _timerInterval);
    v.Method("StartShooting", this, &WaterControl::StartShooting);
    v.Method("StopShooting", this, &WaterControl::StopShooting);
    v.Method("OnMissionEnd", this, &WaterControl::OnMissionEnd);
}

void WaterControl::SetJetRate(float rate) {
    if (ParticleSystem* ps = _waterPS.Get()) ps->emission.rateOverTime = rate;
}

void WaterControl::SetShotButtonInteractable(bool interactable) {
    if (ButtonManager* buttons = ButtonManager::Instance())
        if (ui::Button* shot = buttons->ShotButton()) shot->interactable = interactable;
}

void WaterControl::Start() {
    SetJetRate(0);
    // Rates are units per second: a capacity of 100 drained over 20 seconds gives 5. They replace
    // any values set on the two rate fields, and both durations must be above zero.
    _waterReductionRate = _waterMaxCapacity / _waterReductionDuration;
    _waterFillingRate = _waterMaxCapacity / _waterFillingDuration;
    // Shows the starting level before the subscriptions, so the bars are right even if the action
    // handler is absent.
    OnWaterChanged();

    GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName);
    if (!actions) return;
    actions->OnShotToggled.Add(this, &WaterControl::OnShotToggled);
    actions->OnWaterFillingPanelToggled.Add(this, &WaterControl::OnWaterFillingPanelToggled);
    if (LevelManager* level = LevelManager::Required(kTypeName))
        level->OnMissionEnd.Add(this, &WaterControl::OnMissionEnd);
    // Set even when only the action handler was found; OnDestroy looks up each publisher
    // separately.
    _subscribed = true;
}

void WaterControl::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    // At scene teardown the publishers may already be gone.
    if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Instance()) {
        actions->OnShotToggled.Remove(this, &WaterControl::OnShotToggled);
        actions->OnWaterFillingPanelToggled.Remove(this, &WaterControl::OnWaterFillingPanelToggled);
    }
    if (LevelManager* level = LevelManager::Instance()) level->OnMissionEnd.Remove(this, &WaterControl::OnMissionEnd);
}

// The number is rounded half to even, so 62.5 shows as 62 and 63.5 as 64, while the bars get the
// unrounded share. _waterMaxCapacity must be above zero, as it is the divisor.
void WaterControl::OnWaterChanged() {
    UIManager* ui = UIManager::Required(kTypeName);
    if (!ui) return;
    if (ui::Text* text = ui->WaterBarText.Get())
        l10n::ShowArguments(
            *text, "{0}/{1}LT",
            {static_cast<int64_t>(math::RoundHalfEven(_waterCapacity)), text::FormatFloat(_waterMaxCapacity)});
    const float fill = _waterCapacity / _waterMaxCapacity;
    if (ui::Image* bar = ui->WaterBarImage.Get()) bar->SetFillAmount(fill);
    if (ui::Image* bar = ui->WaterFillingBarImage.Get()) bar->SetFillAmount(fill);
}

void WaterControl::OnShotToggled(bool isOn) {
    // A shot asked for during a refill is refused: the flag and the icon go back to off, and the
    // state stays Filling so the refill carries on.
    if (isOn && _state == WaterState::Filling) {
        if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName))
            actions->bShot = false;
        if (ButtonManager* buttons = ButtonManager::Required(kTypeName))
            buttons->SetButtonIcon(ButtonType::Shot, false);
        return;
    }
    if (isOn) {
        StartShooting();
        return;
    }
    _state = WaterState::Idle;
    DisableWaterEffects();
}

// The state has to be Shooting before the routine starts, because the loop's first test reads it.
// With an empty tank that loop is skipped and the call leads straight into a refill.
void WaterControl::StartShooting() {
    _state = WaterState::Shooting;
    SetJetRate(kJetRate);
    if (GameObject* sound = _waterSound.Get()) sound->SetActive(true);
    if (GameObject* trigger = _waterTrigger.Get()) trigger->SetActive(true);
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->WaterFillingPanel, false);
    // A routine left over from an earlier shot would see Shooting again and drain the tank at
    // double speed.
    StopRoutine(_shootRoutine);
    _shootRoutine = StartRoutine(ShootWaterRoutine());
}

// The drain routine is not stopped here; it finds the state changed when it next resumes and
// leaves its loop.
void WaterControl::StopShooting() {
    _state = WaterState::Idle;
    DisableWaterEffects();
}

Routine WaterControl::ShootWaterRoutine() {
    while (_state == WaterState::Shooting && _waterCapacity > 0) {
        // At 5 units per second and 60 fps a frame takes about 0.083. The floor at zero keeps the
        // bars from going negative and makes the test after the loop exact.
        _waterCapacity = std::max(_waterCapacity - _waterReductionRate * world().time().deltaTime(), 0.0f);
        OnWaterChanged();
        co_await NextFrame();
    }
    // A tank emptied during a frame starts its refill at the next frame's step.
    if (_waterCapacity <= 0) StartFilling();
}

void WaterControl::DisableWaterEffects() {
    SetJetRate(0);
    if (GameObject* sound = _waterSound.Get()) sound->SetActive(false);
    if (GameObject* trigger = _waterTrigger.Get()) trigger->SetActive(false);
}

void WaterControl::StartFilling() {
    // Must come before the routine starts, since its loop runs only in this state.
    _state = WaterState::Filling;
    if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName)) actions->bShot = false;
    if (ButtonManager* buttons = ButtonManager::Required(kTypeName)) buttons->SetButtonIcon(ButtonType::Shot, false);
    // Stays locked until FillWaterRoutine reaches its end.
    SetShotButtonInteractable(false);
    DisableWaterEffects();
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->WaterFillingPanel, true);
    // Two refills running together would each add their share and fill the tank twice as fast.
    StopRoutine(_fillRoutine);
    _fillRoutine = StartRoutine(FillWaterRoutine());
}

Routine WaterControl::FillWaterRoutine() {
    while (_state == WaterState::Filling && _waterCapacity < _waterMaxCapacity) {
        const LevelManager* level = LevelManager::Required(kTypeName);
        // Each pass adds the water for one kFillStep and then waits that long, so an empty tank
        // takes _waterFillingDuration / kFillStep passes. An active rewarded ad fills it in a
        // single pass instead; without a LevelManager the timed refill applies.
        if (!level || !level->WaterFillingRewardedAdActive)
            _waterCapacity = std::min(_waterCapacity + _waterFillingRate * kFillStep, _waterMaxCapacity);
        else
            _waterCapacity = _waterMaxCapacity;
        OnWaterChanged();
        // Counted in frame time, not in steps: the text's rhythm follows the
        // frame rate (every 12th step at 60 fps with the default interval).
        _timerCooldown -= world().time().deltaTime();
        if (_timerCooldown <= 0) {
            // The time left is the missing water over the rate. With 40 units missing at 5 per
            // second that is 8 s, and the added 0.75 makes 8.75, shown as 00:00:08. The addition
            // lifts a remainder of 0.25 s or more to the next whole second, so 0.5 s left still
            // shows 1.
            UpdateTimerText((_waterMaxCapacity - _waterCapacity) / _waterFillingRate + 0.75f);
            _timerCooldown = _timerInterval;
        }
        co_await WaitForSeconds(kFillStep);
    }
    _state = WaterState::Idle;
    // Cleared after use, so one ad speeds up one refill and the next is timed again.
    if (LevelManager* level = LevelManager::Required(kTypeName)) level->WaterFillingRewardedAdActive = false;
    SetShotButtonInteractable(true);
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->WaterFillingPanel, false);
    if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName))
        actions->bWaterFillingPanelClose = false;
}

// Splits the time into clock parts and drops the fraction: 3725.6 seconds shows as 01:02:05.
void WaterControl::UpdateTimerText(float TimeInSeconds) {
    UIManager* ui = UIManager::Required(kTypeName);
    ui::Text* text = ui ? ui->WaterFillingDurationText.Get() : nullptr;
    if (!text) return;
    const text::TimeSpan span = text::TimeSpan::FromSeconds(TimeInSeconds);
    l10n::ShowArguments(*text, "{0:D2}:{1:D2}:{2:D2}",
                        {std::int64_t{span.Hours()}, std::int64_t{span.Minutes()}, std::int64_t{span.Seconds()}});
}

void WaterControl::OnWaterFillingPanelToggled(bool show) {
    // Outside a refill the toggle is ignored, so the panel cannot be opened with nothing to count
    // down. During one, hiding it does not interrupt the filling.
    if (_state != WaterState::Filling) return;
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->WaterFillingPanel, show);
}

void WaterControl::OnMissionEnd() {
    if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName)) actions->bShot = false;
    _state = WaterState::Idle;
    // Cuts both routines off where they wait, so the code after their loops does not run: a tank
    // that has just run dry starts no refill, and the water level stays where it was.
    StopAllRoutines();
    SetJetRate(0);
    if (GameObject* sound = _waterSound.Get()) sound->SetActive(false);
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->WaterFillingPanel, false);
}

}  // namespace cordon::game
