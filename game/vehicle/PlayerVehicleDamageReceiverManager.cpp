/*
 * Wears down the vehicle's armour and health through fire and molotovs, with one routine that does
 * most of the work in ticks. Trigger events mainly record state; each tick then applies burn or
 * fire damage, drops destroyed fires, raises warnings, checks for death and refreshes the HUD.
 * _touchingFires follows the fires in contact at any time, while _activeFires holds those that do
 * damage and takes no new entries from events during a burn. When a burn ends, the second list is
 * rebuilt with the help of the first.
 */
#include "game/vehicle/PlayerVehicleDamageReceiverManager.h"

#include <algorithm>
#include <string>

#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "game/mission/UIManager.h"
#include "game/mission/WarningManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

using WarningType = EnumTypes::WarningType;

namespace {

void ShowValue(float value, const Handle<ui::Image>& bar, const Handle<ui::Text>& text) {
    if (ui::Image* image = bar.Get()) image->SetFillAmount(value / 100.0f);
    if (ui::Text* label = text.Get())
        l10n::ShowArguments(*label, "{0}/100", {static_cast<int64_t>(math::RoundHalfEven(value))});
}
}  // namespace

void PlayerVehicleDamageReceiverManager::Describe(FieldVisitor& v) {
    v.Field("_health", _health);
    v.Field("_armor", _armor);
    v.Field("_fireHealthDamageRate", _fireHealthDamageRate);
    v.Field("_fireArmorDamageRate", _fireArmorDamageRate);
    v.Field("_fireRecheckRadius", _fireRecheckRadius);
    v.Field("_fireContactHealthDamageRate", _fireContactHealthDamageRate);
    v.Field("_fireContactArmorDamageRate", _fireContactArmorDamageRate);
    v.Field("_molotovHitCounterMax", _molotovHitCounterMax);
    v.Field("_molotovHitCounter", _molotovHitCounter);
    v.Field("_molotovArmorDamageRate", _molotovArmorDamageRate);
    v.Field("_MolotovArmorDamageRate", _MolotovArmorDamageRate);
    v.Field("_vehiclExtinguishingRateMax", _vehiclExtinguishingRateMax);
    v.Field("_vehiclExtinguishingRate", _vehiclExtinguishingRate);
    v.Field("_vehiclExtinguishing", _vehiclExtinguishing);
    v.Field("_molotovHealthDamage", _molotovHealthDamage);
    v.Field("_flames", _flames);
}

void PlayerVehicleDamageReceiverManager::Start() {
    // The configured fire values are seconds to drain 100 points, turned here into points per
    // second: 20 seconds give 5.
    _fireContactHealthDamageRate = 100.0f / _fireHealthDamageRate;
    _fireContactArmorDamageRate = 100.0f / _fireArmorDamageRate;
    // A burn lasts a third of the molotov drain time, so it costs about a third of a full meter
    // whatever that time is: 30 seconds give a 10 s burn at 3.33 points per second, about 33
    // points.
    _vehiclExtinguishingRateMax = _vehiclExtinguishingRate = _molotovArmorDamageRate / 3.0f;
    // Two fields differ only in the case of one letter: _molotovArmorDamageRate is a time in
    // seconds, _MolotovArmorDamageRate the resulting points per second.
    _MolotovArmorDamageRate = 100.0f / _molotovArmorDamageRate;
    _damageWait = WaitForSeconds(DAMAGE_TICK);
    _damageRoutine = StartRoutine(DamageRoutine());
    UpdateUI(true);
}

Routine PlayerVehicleDamageReceiverManager::DamageRoutine() {
    for (;;) {
        const LevelManager* level = LevelManager::Required(kTypeName);
        // Tested at the start of a tick, so the tick that finds the vehicle dead still brings the
        // HUD up to date before the loop ends.
        if (!level || level->PlayerVehicleDied) break;
        // A burn replaces fire damage; the two never add up within a tick.
        const bool damaged = _vehiclExtinguishing ? HandleExtinguishing() : HandleFireDamage();
        // HandleExtinguishing may have raised this flag a moment ago. The fires found here do
        // their first damage on the next tick.
        if (_pendingFireRecheck) {
            RecheckFireContacts();
            _pendingFireRecheck = false;
        }
        HandleFireCleanup();
        HandleFireWarning();
        HandleArmorWarning();
        HandleDeathCheck();
        // _uiDirty also covers health lost between ticks, when a molotov hits a vehicle without
        // armour.
        if (damaged || _uiDirty) {
            UpdateUI(false);
            _uiDirty = false;
        }
        co_await _damageWait;
    }
}

bool PlayerVehicleDamageReceiverManager::HandleFireDamage() {
    if (_activeFires.empty()) return false;
    // One fire or several: the same damage.
    if (_armor > 0) {
        _armor -= _fireContactArmorDamageRate * DAMAGE_TICK;
        // What the armour cannot absorb passes to health: armour 0.3 with a loss of 0.5 goes to
        // -0.2, so health drops by 0.2 and armour returns to 0.
        if (_armor < 0) {
            _health += _armor;
            _armor = 0;
        }
    } else {
        _health -= _fireContactHealthDamageRate * DAMAGE_TICK;
    }
    _uiDirty = true;
    _health = std::max(_health, 0.0f);
    return true;
}

bool PlayerVehicleDamageReceiverManager::HandleExtinguishing() {
    // A burn uses this one amount for both meters, unlike fire contact, which has a rate for each.
    // Overshoot on the armour passes to health here too.
    const float damage = _MolotovArmorDamageRate * DAMAGE_TICK;
    if (_armor > 0) {
        _armor -= damage;
        if (_armor < 0) {
            _health = std::max(_health + _armor, 0.0f);
            _armor = 0;
        }
    } else {
        _health = std::max(_health - damage, 0.0f);
    }
    // Counts down the seconds left. The tick that reaches 0 has already done its damage, then ends
    // the burn and restores the full length for the next one.
    _vehiclExtinguishingRate -= DAMAGE_TICK;
    if (_vehiclExtinguishingRate > 0) return true;
    _vehiclExtinguishing = false;
    _vehiclExtinguishingRate = _vehiclExtinguishingRateMax;
    DisableAllFlames();
    // Fires entered during the burn were disregarded: look them up now.
    _pendingFireRecheck = true;
    return true;
}

void PlayerVehicleDamageReceiverManager::RecheckFireContacts() {
    _activeFires.clear();
    // Only fires that still overlap this trigger count: one merely near it
    // would never send the exit that takes it off again.
    for (Collider* c : OverlapSphere(world(), transform().position(), _fireRecheckRadius, true)) {
        GameObject& obj = c->gameObject();
        // HasFire keeps the list free of duplicates, as an overlap query can return several
        // colliders of one object.
        if (obj.CompareTag(tags::kFire) && IsTouching(obj) && !HasFire(obj)) _activeFires.emplace_back(&obj);
    }
    if (_activeFires.empty()) return;
    _fireWarningActive = false;
    // This direct call bypasses TrySetWarningIfChanged, so the warning goes out even if it equals
    // the last one.
    if (WarningManager* warnings = WarningManager::Required(kTypeName)) warnings->SetWarning(FireWarning());
}

void PlayerVehicleDamageReceiverManager::HandleFireCleanup() {
    // Emptied handles must go, or a list of destroyed fires would stay non-empty and keep damaging
    // the vehicle.
    std::erase_if(_activeFires, [](const Handle<GameObject>& h) { return !h; });
    std::erase_if(_touchingFires, [](const Handle<GameObject>& h) { return !h; });
}

bool PlayerVehicleDamageReceiverManager::IsTouching(const GameObject& fire) const {
    return std::any_of(_touchingFires.begin(), _touchingFires.end(),
                       [&](const Handle<GameObject>& h) { return h.Get() == &fire; });
}

// Warns once per stretch of fire contact: the flag blocks repeats on later ticks and is lowered
// when no fire is left.
void PlayerVehicleDamageReceiverManager::HandleFireWarning() {
    if (_activeFires.empty()) {
        _fireWarningActive = false;
        return;
    }
    if (_fireWarningActive) return;
    _fireWarningActive = true;
    TrySetWarningIfChanged(FireWarning());
}

void PlayerVehicleDamageReceiverManager::HandleArmorWarning() {
    if (_armor > 0) {
        _warningArmor0 = false;
        return;
    }
    if (_warningArmor0) return;
    _warningArmor0 = true;
    // If the fire was met with armour already at 0, FireWarning has chosen this same value and the
    // filter drops the repeat.
    TrySetWarningIfChanged(WarningType::VehicleArmorValue0);
}

// Runs after the tick's damage. A molotov that brings health to 0 between ticks is therefore
// noticed on the next tick.
void PlayerVehicleDamageReceiverManager::HandleDeathCheck() {
    if (_health > 0) return;
    LevelManager* level = LevelManager::Required(kTypeName);
    if (!level) return;
    level->PlayerVehicleDied = true;
    level->CheckMissionFailConditions();
}

// Suppresses a warning equal to the last one sent this way. OnTriggerExit clears that memory when
// the last counted fire is left, so the next fire can warn again.
void PlayerVehicleDamageReceiverManager::TrySetWarningIfChanged(WarningType warning) {
    if (_currentWarning == warning) return;
    _currentWarning = warning;
    if (WarningManager* warnings = WarningManager::Required(kTypeName)) warnings->SetWarning(warning);
}

void PlayerVehicleDamageReceiverManager::EnableAllFlames() {
    for (auto& flame : _flames)
        if (GameObject* f = flame.Get()) f->SetActive(true);
}

void PlayerVehicleDamageReceiverManager::DisableAllFlames() {
    for (auto& flame : _flames)
        if (GameObject* f = flame.Get()) f->SetActive(false);
}

void PlayerVehicleDamageReceiverManager::UpdateUI(bool force) {
    UIManager* ui = UIManager::Required(kTypeName);
    if (!ui) return;
    // Each meter is compared with its last shown value, so an unchanged one is not redrawn; Start
    // forces both because nothing has been shown yet.
    if (force || _health != _lastHealth) {
        _lastHealth = _health;
        ShowValue(_health, ui->VehicleHealthBarImage, ui->VehicleHealthBarText);
    }
    if (force || _armor != _lastArmor) {
        _lastArmor = _armor;
        ShowValue(_armor, ui->VehicleArmorBarImage, ui->VehicleArmorBarText);
    }
}

bool PlayerVehicleDamageReceiverManager::HasFire(const GameObject& fire) const {
    return std::any_of(_activeFires.begin(), _activeFires.end(),
                       [&](const Handle<GameObject>& h) { return h.Get() == &fire; });
}

// Once the armour is gone, fire contact is announced as missing armour instead.
WarningType PlayerVehicleDamageReceiverManager::FireWarning() const {
    return _armor > 0 ? WarningType::VehicleFireContact : WarningType::VehicleArmorValue0;
}

void PlayerVehicleDamageReceiverManager::OnTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag(tags::kMolotov)) {
        // A molotov landing in the fire the vehicle stands in adds nothing.
        if (!_activeFires.empty()) return;
        if (_armor > 0) {
            if (_vehiclExtinguishing) return;
            // With a maximum of 3, two hits only count and the third starts the burn and zeroes
            // the counter. Hits during a burn are not counted while armour is left.
            if (++_molotovHitCounter < _molotovHitCounterMax) return;
            _molotovHitCounter = 0;
            _vehiclExtinguishingRate = _vehiclExtinguishingRateMax;
            _vehiclExtinguishing = true;
            EnableAllFlames();
            TrySetWarningIfChanged(WarningType::VehicleMolotovContact);
        } else {
            // Without armour there is no counting and no burn: each molotov that gets this far
            // takes health directly, and the HUD follows on the next tick.
            _health = std::max(_health - _molotovHealthDamage, 0.0f);
            _uiDirty = true;
        }
        return;
    }
    // Recorded even during a burn, because RecheckFireContacts accepts only fires on this list.
    if (obj.CompareTag(tags::kFire) && !IsTouching(obj)) _touchingFires.emplace_back(&obj);
    if (obj.CompareTag(tags::kFire) && !_vehiclExtinguishing) {
        if (HasFire(obj)) return;
        _activeFires.emplace_back(&obj);
        TrySetWarningIfChanged(FireWarning());
    }
}

void PlayerVehicleDamageReceiverManager::OnTriggerExit(Collider& other) {
    GameObject& obj = other.gameObject();
    if (!obj.CompareTag(tags::kFire)) return;
    // Removed from this list first, since a fire met during a burn may be here and not in
    // _activeFires.
    std::erase_if(_touchingFires, [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    const auto it = std::find_if(_activeFires.begin(), _activeFires.end(),
                                 [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    if (it == _activeFires.end()) return;
    _activeFires.erase(it);
    if (_activeFires.empty()) _currentWarning.reset();
}

}  // namespace cordon::game
