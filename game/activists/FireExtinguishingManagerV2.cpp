/*
 * Runs a fire's health and its bar, and counts barricade contacts for the mission. Trigger events
 * fill the water and gas contact sets, FixedUpdate turns them into health lost or regained, Update
 * shows the result, and LateUpdate removes contacts that no longer hold. Burning out is final and
 * raises the level's fire count once. The barricade component is separate and shares only
 * LevelManager with the fire.
 */
#include "game/activists/FireExtinguishingManagerV2.h"

#include <algorithm>

#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace cordon::game {

void FireExtinguishingManagerV2::Describe(FieldVisitor& v) {
    v.Field("_bar", _bar);
    v.Field("_waterTriggerImage", _waterTriggerImage);
    v.Field("_gasTriggerImage", _gasTriggerImage);
    v.Field("_valueImage", _valueImage);
    v.Field("_valueText", _valueText);
    v.Field("_lastFireHealth", _lastFireHealth);
    v.Field("_fire", _fire);
    // This field is also the running health: the value loaded here is where the fire starts, and
    // FixedUpdate counts it down in place.
    v.Field("_fireMaxHealth", _fireMaxHealth);
    v.Field("_waterExtinguishingDuration", _waterExtinguishingDuration);
    v.Field("_gasBombExtinguishingDuration", _gasBombExtinguishingDuration);
    v.Field("_waterExtinguishingIncreaseDuration", _waterExtinguishingIncreaseDuration);
    v.Field("_gasBombExtinguishingIncreaseDuration", _gasBombExtinguishingIncreaseDuration);
}

void FireExtinguishingManagerV2::Start() {
    // The vehicle kind is read once, so both rates stay as chosen here.
    if (hazards::GasGrenadeVehicle()) {
        _decreaseRate = hazards::RatePerSecond(_gasBombExtinguishingDuration);
        _increaseRate = hazards::RatePerSecond(_gasBombExtinguishingIncreaseDuration);
    } else {
        _decreaseRate = hazards::RatePerSecond(_waterExtinguishingDuration);
        _increaseRate = hazards::RatePerSecond(_waterExtinguishingIncreaseDuration);
    }
}

void FireExtinguishingManagerV2::OnTriggerEnter(Collider& other) {
    hazards::ApplyContactEnter(other, _activeWaterAreas, _activeGasBombs, _inNozzleRange);
}

void FireExtinguishingManagerV2::OnTriggerExit(Collider& other) {
    hazards::ApplyContactExit(other, _activeWaterAreas, _activeGasBombs, _inNozzleRange);
}

void FireExtinguishingManagerV2::FixedUpdate() {
    if (_fireDestroyed) return;
    const float dt = world().time().deltaTime();
    // Only emptiness matters, so several contacts drain no faster than one. At a rate of 20 and a
    // 0.02 s step, health goes from 100 to 99.6.
    if (!_activeWaterAreas.empty() || !_activeGasBombs.empty()) {
        _fireMaxHealth = std::max(_fireMaxHealth - _decreaseRate * dt, 0.0f);
        if (_fireMaxHealth <= 0) {
            // Set along with the count, this flag makes later steps return early, so the fire is
            // neither counted twice nor able to recover.
            _fireDestroyed = true;
            if (GameObject* flames = _fire.Get()) world().Destroy(flames);
            if (LevelManager* level = LevelManager::Instance()) level->SetCurrentFire(level->CurrentFire() + 1);
        }
    } else if (_fireMaxHealth < 100) {
        _fireMaxHealth = std::min(_fireMaxHealth + _increaseRate * dt, 100.0f);
    }
}

void FireExtinguishingManagerV2::Update() {
    const bool wanted = !_fireDestroyed && (!_activeGasBombs.empty() || _inNozzleRange);
    if (wanted != _uiActive) {
        _uiActive = wanted;
        hazards::SetObjectActive(_bar, wanted);
        // Health never drops below 0, so -1 forces the meter to be redrawn when the bar appears.
        if (wanted) _lastFireHealth = -1;
    }

    const bool gas = !_fireDestroyed && !_activeGasBombs.empty();
    // Gas takes precedence, so the two icons never show together. Nozzle range alone shows the
    // bar, but the water icon also needs an active shot.
    const bool water = !_fireDestroyed && !gas && hazards::ShotActive() && _inNozzleRange;
    hazards::SetComponentObjectActive(_gasTriggerImage, gas);
    hazards::SetComponentObjectActive(_waterTriggerImage, water);

    if (hazards::Approximately(_fireMaxHealth, _lastFireHealth)) return;
    if (ui::Image* fill = _valueImage.Get()) fill->SetFillAmount(_fireMaxHealth * INV_100);
    if (ui::Text* text = _valueText.Get()) text->text = hazards::MeterText(_fireMaxHealth);
    _lastFireHealth = _fireMaxHealth;
}

void FireExtinguishingManagerV2::LateUpdate() {
    // Once the shot is over, leftover water contacts would keep draining the fire, since
    // FixedUpdate only asks whether the set is empty.
    if (!_activeWaterAreas.empty() && hazards::ShotInactive()) _activeWaterAreas.clear();
    // Destroyed objects left in a set would likewise count as contact.
    hazards::DropDestroyed(_activeWaterAreas);
    hazards::DropDestroyed(_activeGasBombs);
}

void ActivistBarricadeContactManager::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kActivistBarricade)) return;
    if (LevelManager* level = LevelManager::Instance())
        level->SetCurrentActivistBarricade(level->CurrentActivistBarricade() + 1);
}

void ActivistBarricadeContactManager::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kActivistBarricade)) return;
    LevelManager* level = LevelManager::Instance();
    // The check keeps the count from going below zero on an exit without a counted entry.
    if (level && level->CurrentActivistBarricade() > 0)
        level->SetCurrentActivistBarricade(level->CurrentActivistBarricade() - 1);
}

}  // namespace cordon::game
