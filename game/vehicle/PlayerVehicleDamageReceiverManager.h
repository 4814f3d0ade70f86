#pragma once
// The vehicle's health and armour (0 to 100) under fire contact and molotov
// hits. Armour is spent first; what a step takes beyond the remaining armour
// comes off the health. Every _molotovHitCounterMax hits on an armoured
// vehicle (not standing in a fire) set it burning for _molotovArmorDamageRate
// / 3 seconds, taking about 33 points over that time; once the armour is gone
// each hit takes _molotovHealthDamage directly. Fire contact does nothing
// while burning; when a burn ends the fires around the vehicle are looked up
// again, since entering them was disregarded meanwhile.
//
// One damage step every 0.1 s of game time does the work; the trigger
// callbacks only collect contacts. The step ends for good after the step
// that reported the vehicle's death (PlayerVehicleDied, then the mission's
// CheckMissionFailConditions). Health and armour never go below 0.

#include <optional>
#include <vector>

#include "game/mission/EnumTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace cordon::game {

class PlayerVehicleDamageReceiverManager : public Component {
    CORDON_COMPONENT(PlayerVehicleDamageReceiverManager)
public:
    static constexpr float DAMAGE_TICK = 0.1f;

    float _health = 100;
    float _armor = 100;
    float _fireHealthDamageRate = 0;  // seconds in which a fire takes 100 health
    float _fireArmorDamageRate = 0;   // seconds in which a fire takes 100 armour
    float _fireRecheckRadius = 0;
    float _fireContactHealthDamageRate = 0;  // per second
    float _fireContactArmorDamageRate = 0;   // per second
    int _molotovHitCounterMax = 0;
    int _molotovHitCounter = 0;
    float _molotovArmorDamageRate = 0;      // seconds in which a burn would take 100 points
    float _MolotovArmorDamageRate = 0;      // points per second while burning
    float _vehiclExtinguishingRateMax = 0;  // burn duration, set before the first frame
    float _vehiclExtinguishingRate = 0;     // burn time left
    bool _vehiclExtinguishing = false;
    float _molotovHealthDamage = 0;
    std::vector<Handle<GameObject>> _flames;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // ---- read by tests and the inspector
    bool IsDamageRoutineRunning() const { return _damageRoutine.IsRunning(); }
    size_t ActiveFireCount() const { return _activeFires.size(); }
    std::optional<EnumTypes::WarningType> CurrentWarning() const { return _currentWarning; }

private:
    Routine DamageRoutine();
    bool HandleFireDamage();
    bool HandleExtinguishing();
    void RecheckFireContacts();
    void HandleFireCleanup();
    void HandleFireWarning();
    void HandleArmorWarning();
    void HandleDeathCheck();
    void TrySetWarningIfChanged(EnumTypes::WarningType warning);
    void EnableAllFlames();
    void DisableAllFlames();
    void UpdateUI(bool force);

    // Armour first; the rest of `damage` comes off the health.
    void TakeDamage(float damage);
    bool HasFire(const GameObject& fire) const;
    bool IsTouching(const GameObject& fire) const;
    EnumTypes::WarningType FireWarning() const;

    // The fire volumes the vehicle stands in, each once; destroyed ones are
    // dropped by the next step (destroying a fire sends no trigger exit).
    std::vector<Handle<GameObject>> _activeFires;
    // The fires inside the trigger now (entered and not left), burning or not.
    std::vector<Handle<GameObject>> _touchingFires;
    std::optional<EnumTypes::WarningType> _currentWarning;
    bool _warningArmor0 = false;
    bool _fireWarningActive = false;
    bool _uiDirty = false;
    bool _pendingFireRecheck = false;
    float _lastHealth = 0, _lastArmor = 0;
    detail::WaitAwaitable _damageWait;  // made once, reused by every step
    RoutineHandle _damageRoutine;
};

}  // namespace cordon::game
