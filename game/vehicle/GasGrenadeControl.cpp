/*
 * Fires gas grenades from a limited magazine and refills it over time once it is empty. A shot
 * toggle reaches OnAmmoShotToggled, then StartShooting, which launches, takes one from the count
 * and locks the button for a moment; the last grenade starts LoadAmmoRoutine, which raises the
 * count in steps and returns to Idle. _state decides whether shots and panel toggles are accepted,
 * and _ammoDirty tells ApplyUIChanges that the ammo display is stale, so code that changes the
 * count sets it before refreshing. Start subscribes to the events and OnDestroy undoes it.
 */
#include "game/vehicle/GasGrenadeControl.h"

#include <algorithm>
#include <cmath>

#include "game/SceneHelpers.h"
#include "game/mission/ButtonManager.h"
#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/mission/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/physics/Rigidbody.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

using ButtonType = EnumTypes::ButtonType;

const EnumNames& GasGrenadeControl::AmmunitionStateNames() {
    static const EnumNames names{"Idle", "Shooting", "Filling"};
    return names;
}

void GasGrenadeControl::Describe(FieldVisitor& v) {
    v.Enum("_state", _state, AmmunitionStateNames());
    v.Field("_shotSound", _shotSound);
    v.Field("_gasGrenade", _gasGrenade);
    v.Field("_shotPoint", _shotPoint);
    v.Field("_shotSpeed", _shotSpeed);
    v.Field("_gasGrenadeMax", _gasGrenadeMax);
    v.Field("_gasGrenadeCurrent", _gasGrenadeCurrent);
    v.Field("_ammunitionLoadingDuration", _ammunitionLoadingDuration);
    v.Field("_ammunitionLoadingRate", _ammunitionLoadingRate);
    v.Field("_ammoDirty", _ammoDirty);
    v.Field("_timerCooldown", _timerCooldown);
    v.Field("_timerInterval", _timerInterval);
    // StartShooting passes this name to Invoke, so the two strings have to stay equal.
    v.Method("EnableShotButton", this, &GasGrenadeControl::EnableShotButton);
    v.Method("MarkAllDirty", this, &GasGrenadeControl::MarkAllDirty);
    v.Method("OnMissionEnd", this, &GasGrenadeControl::OnMissionEnd);
}

void GasGrenadeControl::SetShotButtonInteractable(bool interactable) {
    if (ButtonManager* buttons = ButtonManager::Instance())
        if (ui::Button* shot = buttons->ShotButton()) shot->interactable = interactable;
}

void GasGrenadeControl::Start() {
    // Grenades per second: a magazine of 10 with a duration of 20 s loads 0.5 a second. Computed
    // before the early return, so it is set even without subscriptions.
    _ammunitionLoadingRate = static_cast<float>(_gasGrenadeMax) / _ammunitionLoadingDuration;
    GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Required(kTypeName);
    if (!actions) return;
    actions->OnAmmoShotToggled.Add(this, &GasGrenadeControl::OnAmmoShotToggled);
    actions->OnAmmunitionLoadingPanelToggled.Add(this, &GasGrenadeControl::OnAmmunitionLoadingPanelToggled);
    if (LevelManager* level = LevelManager::Required(kTypeName))
        level->OnMissionEnd.Add(this, &GasGrenadeControl::OnMissionEnd);
    // Set even when no LevelManager was found, since the two handler subscriptions still need
    // removing.
    _subscribed = true;
}

void GasGrenadeControl::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    // At scene teardown the publishers may already be gone.
    if (GamePlayButtonActionHandler* actions = GamePlayButtonActionHandler::Instance()) {
        actions->OnAmmoShotToggled.Remove(this, &GasGrenadeControl::OnAmmoShotToggled);
        actions->OnAmmunitionLoadingPanelToggled.Remove(this, &GasGrenadeControl::OnAmmunitionLoadingPanelToggled);
    }
    if (LevelManager* level = LevelManager::Instance())
        level->OnMissionEnd.Remove(this, &GasGrenadeControl::OnMissionEnd);
}

void GasGrenadeControl::OnAmmoShotToggled(bool isOn) {
    if (!isOn) return;
    if (_state == AmmunitionState::Filling) {
        // A press during a refill fires nothing; it only sets the Shot icon state to false.
        if (ButtonManager* buttons = ButtonManager::Required(kTypeName))
            buttons->SetButtonIcon(ButtonType::Shot, false);
        return;
    }
    StartShooting();
}

void GasGrenadeControl::StartShooting() {
    if (_gasGrenadeCurrent <= 0) return;
    _state = AmmunitionState::Shooting;
    GasGrenadeShotFunction();
    _ammoDirty = true;
    // The count can be fractional when a mission end cut a refill short: 0.4 still fires once and
    // goes to 0, not -0.6.
    _gasGrenadeCurrent = std::max(_gasGrenadeCurrent - 1, 0.0f);
    SetShotButtonInteractable(false);
    Invoke("EnableShotButton", kShotButtonLock);
    // _state is still Shooting here, so the ammo display is refreshed without the remaining-time
    // text.
    ApplyUIChanges();
    if (_gasGrenadeCurrent <= 0)
        StartFilling();
    else
        _state = AmmunitionState::Idle;
}

void GasGrenadeControl::GasGrenadeShotFunction() {
    GameObject* point = _shotPoint.Get();
    // Without a shot point the grenade leaves from this object's own position and direction.
    const Vector3 position = point ? point->transform().position() : transform().position();
    const Quaternion rotation = point ? point->transform().rotation() : transform().rotation();
    const Vector3 forward = point ? point->transform().forward() : transform().forward();
    if (GameObject* grenade = world().Instantiate(_gasGrenade, position, rotation)) {
        if (Rigidbody* body = grenade->GetComponent<Rigidbody>()) {
            body->AddForce(forward * _shotSpeed, ForceMode::Impulse);
            body->drag = kGrenadeLinearDamping;
        } else {
            Log::Error(gameObject().Path() + ": GasGrenadeControl._gasGrenade: template '" + _gasGrenade.name +
                       "' has no Rigidbody; the grenade is not launched");
        }
    }
    // A launch sound still playing from the previous shot is not restarted.
    if (AudioSource* sound = _shotSound.Get())
        if (!sound->isPlaying()) sound->Play();
}

void GasGrenadeControl::EnableShotButton() {
    // After the last shot this delayed call can come during the refill; LoadAmmoRoutine then
    // unlocks the button when it is done.
    if (_state != AmmunitionState::Filling) SetShotButtonInteractable(true);
}

void GasGrenadeControl::ApplyUIChanges() {
    UIManager* ui = UIManager::Required(kTypeName);
    if (!ui) return;
    if (_ammoDirty) {
        // Icons count whole grenades while the text rounds: at 2.6 of 4, two icons show, the text
        // reads 3 and the bar stands at 0.65.
        const int whole = static_cast<int>(std::floor(_gasGrenadeCurrent));
        for (size_t i = 0; i < ui->GasAmmoImages.size(); ++i)
            SetShown(ui->GasAmmoImages[i], static_cast<int>(i) < whole);
        if (ui::Text* text = ui->CurrentAmmoText.Get())
            text->text = std::to_string(static_cast<int64_t>(math::RoundHalfEven(_gasGrenadeCurrent)));
        if (ui::Image* bar = ui->AmmunitionLoadingBarImage.Get())
            bar->SetFillAmount(_gasGrenadeCurrent / static_cast<float>(_gasGrenadeMax));
        _ammoDirty = false;
    }
    if (_state == AmmunitionState::Filling) {
        if (ui::Text* text = ui->AmmunitionLoadingDurationText.Get()) {
            // Missing grenades divided by the rate, plus 0.75: with 1.4 missing at 0.5 a second,
            // 2.8 becomes 3.55 and the text reads 00:00:03.
            const float seconds =
                (static_cast<float>(_gasGrenadeMax) - _gasGrenadeCurrent) / _ammunitionLoadingRate + 0.75f;
            const text::TimeSpan span = text::TimeSpan::FromSeconds(seconds);
            l10n::ShowArguments(
                *text, "{0:D2}:{1:D2}:{2:D2}",
                {std::int64_t{span.Hours()}, std::int64_t{span.Minutes()}, std::int64_t{span.Seconds()}});
        }
    }
}

void GasGrenadeControl::StartFilling() {
    _state = AmmunitionState::Filling;
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->AmmunitionLoadingPanel, true);
    // A second routine beside a running one would add its steps too and fill the magazine at
    // double speed.
    StopRoutine(_loadingRoutine);
    _loadingRoutine = StartRoutine(LoadAmmoRoutine());
}

Routine GasGrenadeControl::LoadAmmoRoutine() {
    const float max = static_cast<float>(_gasGrenadeMax);
    // Runs until the magazine is full whatever the state; only stopping the
    // component's routines ends it early.
    while (_gasGrenadeCurrent < max) {
        // Looked up again at each step, so a reward that arrives mid-refill fills the magazine at
        // the next step. Without a LevelManager the refill goes on at its normal rate.
        const LevelManager* level = LevelManager::Required(kTypeName);
        if (!level || !level->AmmunitionLoadingRewardedAdActive)
            _gasGrenadeCurrent = std::min(_gasGrenadeCurrent + _ammunitionLoadingRate * kLoadStep, max);
        else
            _gasGrenadeCurrent = max;
        _ammoDirty = true;
        ApplyUIChanges();
        co_await WaitForSeconds(kLoadStep);
    }
    _gasGrenadeCurrent = max;
    _state = AmmunitionState::Idle;
    // The reward is used up here; left set, it would fill the next magazine at once as well.
    if (LevelManager* level = LevelManager::Required(kTypeName)) level->AmmunitionLoadingRewardedAdActive = false;
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->AmmunitionLoadingPanel, false);
    SetShotButtonInteractable(true);
    _ammoDirty = true;
    ApplyUIChanges();
}

void GasGrenadeControl::OnAmmunitionLoadingPanelToggled(bool show) {
    // Hiding the panel does not pause the refill; outside a refill the toggle is ignored.
    if (_state != AmmunitionState::Filling) return;
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->AmmunitionLoadingPanel, show);
}

void GasGrenadeControl::OnMissionEnd() {
    _state = AmmunitionState::Idle;
    // Ends a running refill where it stands: the count keeps its partial value, and the steps
    // after the loop, such as unlocking the button, do not run.
    StopAllRoutines();
    if (UIManager* ui = UIManager::Required(kTypeName)) SetShown(ui->AmmunitionLoadingPanel, false);
}

}  // namespace cordon::game
