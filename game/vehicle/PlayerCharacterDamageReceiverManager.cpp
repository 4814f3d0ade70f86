/*
 * Turns trigger contacts into losses on three meters, shows them on the HUD and handles the
 * officer's death. A thrown object takes its hit at once through ApplyHit, while fire and gas only
 * join a contact set that DamageRoutine drains for on each tick. Both paths lead to UpdateDisplay
 * and then CheckDeath. CheckDeath raises _diedSoundPlay, which ends the routine and closes
 * OnTriggerEnter, and reports to LevelManager after a delay.
 */
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"

#include <algorithm>
#include <string>

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
constexpr float kFullMeter = 100;
constexpr float kDeathReportDelay = 4;

using Contacts = std::vector<Handle<GameObject>>;

// Keeps an object in the set at most once, so a repeated enter event does not need a second exit
// to clear it.
void AddContact(Contacts& set, GameObject& obj) {
    const bool present =
        std::any_of(set.begin(), set.end(), [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    if (!present) set.emplace_back(&obj);
}

void RemoveContact(Contacts& set, const GameObject& obj) {
    std::erase_if(set, [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
}

// The meter that still has points takes the damage; the rest is lost.
void Drain(float& first, float firstRate, float& second, float secondRate) {
    // Rates are points per second. With a drain time of 10 s the rate is 10 and a tick takes 1
    // point; a first meter at 0.4 then stops at 0, and the second is first touched on the next
    // tick.
    const float dt = PlayerCharacterDamageReceiverManager::DAMAGE_TICK;
    if (first > 0)
        first = std::max(first - firstRate * dt, 0.0f);
    else
        second = std::max(second - secondRate * dt, 0.0f);
}

// The bar keeps the fraction while the text is rounded: 72.4 fills 0.724 and reads 72/100. A value
// of 0.5 rounds to even and reads 0/100 although the officer is still alive.
void ShowMeter(float value, float& lastShown, bool forced, const Handle<ui::Image>& bar, const Handle<ui::Text>& text) {
    if (!forced && value == lastShown) return;
    lastShown = value;
    if (ui::Image* b = bar.Get()) b->SetFillAmount(value / kFullMeter);
    if (ui::Text* t = text.Get())
        l10n::ShowArguments(*t, "{0}/100", {static_cast<std::int64_t>(math::RoundHalfEven(value))});
}
}  // namespace

void PlayerCharacterDamageReceiverManager::Describe(FieldVisitor& v) {
    v.Field("_diedSound", _diedSound);
    v.Field("_health", _health);
    v.Field("_armor", _armor);
    v.Field("_gasMask", _gasMask);
    v.Field("_fireHealthDamageRate", _fireHealthDamageRate);
    v.Field("_gasHealthDamageRate", _gasHealthDamageRate);
    v.Field("_armorDamageRate", _armorDamageRate);
    v.Field("_gasMaskDamageRate", _gasMaskDamageRate);
    v.Field("_stoneHealthDamage", _stoneHealthDamage);
    v.Field("_stoneArmorDamage", _stoneArmorDamage);
    v.Field("_fireworkHealthDamage", _fireworkHealthDamage);
    v.Field("_fireworkArmorDamage", _fireworkArmorDamage);
    v.Field("_molotovHealthDamage", _molotovHealthDamage);
    v.Field("_molotovArmorDamage", _molotovArmorDamage);
    // The name must match the string that CheckDeath passes to Invoke.
    v.Method("LevelManagerPlayerCharacterDiedControl", this,
             &PlayerCharacterDamageReceiverManager::LevelManagerPlayerCharacterDiedControl);
}

// Awake rather than Start: the first enabling runs a tick before any Start.
void PlayerCharacterDamageReceiverManager::Awake() {
    _animator.Reset(GetComponent<Animator>());
    _rb.Reset(GetComponent<Rigidbody>());
    const std::string where = gameObject().Path() + ": PlayerCharacterDamageReceiverManager.";
    // Converts a drain time to a rate: 20 seconds give 5 points per second, or 0.5 per tick. The
    // error is only logged; the division still uses the value as given.
    const auto perSecond = [&](float seconds, const char* field) {
        // Zero drains a meter in one tick (the rate is infinite); a negative
        // time would make standing in fire heal, so it is reported.
        if (seconds <= 0) Log::Error(where + field + ": the drain time must be above 0 seconds");
        return kFullMeter / seconds;
    };
    _fireContactHealthDamageRate = perSecond(_fireHealthDamageRate, "_fireHealthDamageRate");
    _fireContactArmorDamageRate = perSecond(_armorDamageRate, "_armorDamageRate");
    _gasContactHealthDamageRate = perSecond(_gasHealthDamageRate, "_gasHealthDamageRate");
    _gasContactGasMaskDamageRate = perSecond(_gasMaskDamageRate, "_gasMaskDamageRate");
}

void PlayerCharacterDamageReceiverManager::OnEnable() {
    _diedSoundPlay = false;
    if (!_damageWait) _damageWait = WaitForSeconds(DAMAGE_TICK);
    // Contacts from before the disabling may no longer hold, and a stale one would keep draining.
    // The sets are cleared before the routine starts because its first tick runs at once.
    _activeFires.clear();
    _activeGasBombs.clear();
    // The guard keeps a single routine alive; a second one would double the damage per second.
    if (!_damageRoutine) _damageRoutine = StartRoutine(DamageRoutine());
    StartRoutine(ForcedRefreshNextFrame());
}

void PlayerCharacterDamageReceiverManager::OnDisable() {
    if (_damageRoutine) StopRoutine(*_damageRoutine);
    // Emptying the record lets the next OnEnable start a new routine; otherwise its guard would
    // leave the officer without ticks.
    _damageRoutine.reset();
}

Routine PlayerCharacterDamageReceiverManager::DamageRoutine() {
    while (!_diedSoundPlay) {
        bool contact = false;
        if (!_activeFires.empty()) {
            Drain(_armor, _fireContactArmorDamageRate, _health, _fireContactHealthDamageRate);
            contact = true;
        }
        // Fire and gas are handled separately, so both can drain in one tick. With armour and mask
        // at 0 and the default times, health loses 1 + 1 = 2 points.
        if (!_activeGasBombs.empty()) {
            Drain(_gasMask, _gasContactGasMaskDamageRate, _health, _gasContactHealthDamageRate);
            contact = true;
        }
        const auto gone = [](const Handle<GameObject>& h) { return h.Get() == nullptr; };
        std::erase_if(_activeFires, gone);
        std::erase_if(_activeGasBombs, gone);
        // The flag remembers the damage, since the purge above may just have emptied the set that
        // caused it.
        if (contact) {
            UpdateDisplay(false);
            CheckDeath();
        }
        co_await *_damageWait;
    }
}

// Forces the first display because the _last fields start at 0 and say nothing about what the HUD
// shows. The manager is looked up after the wait, so one that appears within that frame is still
// served.
Routine PlayerCharacterDamageReceiverManager::ForcedRefreshNextFrame() {
    co_await NextFrame();
    if (UIManager::Instance()) UpdateDisplay(true);
}

void PlayerCharacterDamageReceiverManager::OnTriggerEnter(Collider& other) {
    if (_diedSoundPlay) return;
    GameObject& obj = other.gameObject();
    if (obj.CompareTag(tags::kStone))
        ApplyHit(_stoneHealthDamage, _stoneArmorDamage);
    else if (obj.CompareTag(tags::kFirework))
        ApplyHit(_fireworkHealthDamage, _fireworkArmorDamage);
    else if (obj.CompareTag(tags::kMolotov))
        ApplyHit(_molotovHealthDamage, _molotovArmorDamage);
    // Entering fire or gas costs nothing by itself; the loss comes with the next tick.
    if (obj.CompareTag(tags::kFire))
        AddContact(_activeFires, obj);
    else if (obj.CompareTag(tags::kGas))
        AddContact(_activeGasBombs, obj);
}

void PlayerCharacterDamageReceiverManager::OnTriggerExit(Collider& other) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag(tags::kFire))
        RemoveContact(_activeFires, obj);
    else if (obj.CompareTag(tags::kGas))
        RemoveContact(_activeGasBombs, obj);
}

void PlayerCharacterDamageReceiverManager::ApplyHit(float healthDamage, float armorDamage) {
    // The meter is chosen before the hit, and the damage value follows it. With 5 armour left, an
    // armour damage of 30 leaves armour at 0 and health untouched.
    const bool onArmor = _armor > 0;
    float& meter = onArmor ? _armor : _health;
    const float before = meter;
    meter = std::max(meter - (onArmor ? armorDamage : healthDamage), 0.0f);
    // A hit of 0 points, or one on health already at 0, changes nothing and needs neither display
    // nor death check.
    if (meter == before) return;
    UpdateDisplay(false);
    CheckDeath();
}

void PlayerCharacterDamageReceiverManager::UpdateDisplay(bool forced) {
    UIManager* hud = UIManager::Instance();
    if (!hud) return;
    ShowMeter(_health, _lastHealth, forced, hud->HealthBarImage, hud->HealthBarText);
    ShowMeter(_armor, _lastArmor, forced, hud->ArmorBarImage, hud->ArmorBarText);
    ShowMeter(_gasMask, _lastGasMask, forced, hud->GasMaskBarImage, hud->GasMaskBarText);
}

void PlayerCharacterDamageReceiverManager::CheckDeath() {
    if (_health > 0 || _diedSoundPlay) return;
    // Set before anything else so that later calls return above and the death sequence runs once
    // per enabling.
    _diedSoundPlay = true;
    if (Animator* a = _animator.Get()) a->SetBool("bDied", true);
    // A kinematic body no longer reacts to forces or collisions, so nothing pushes the officer
    // around after his death.
    if (Rigidbody* rb = _rb.Get()) rb->isKinematic = true;
    if (UIManager* hud = UIManager::Instance()) {
        SetShown(hud->PlayerCharacterControlObject, false);
        if (FixedTouchField* field = hud->TouchField.Get()) field->SetEnabled(false);
        SetShown(hud->PauseButton, false);
    }
    if (LevelManager* level = LevelManager::Instance()) {
        level->SetVehicleDoorContact(false);
        // Keeps the drive button hidden for the rest of the mission and ends any cuffing.
        level->SetHasDetainedPerson(true);
    }
    if (auto* control = GetComponent<ThirdPersonUserControl>()) control->canMove = false;
    if (AudioSource* s = _diedSound.Get()) s->Play();
    Invoke("LevelManagerPlayerCharacterDiedControl", kDeathReportDelay);
}

void PlayerCharacterDamageReceiverManager::LevelManagerPlayerCharacterDiedControl() {
    // Looked up again because the level may have gone during the delay. The flag is set before the
    // check so that the check can take this death into account.
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    level->PlayerCharacterDied = true;
    level->CheckMissionFailConditions();
}

}  // namespace cordon::game
