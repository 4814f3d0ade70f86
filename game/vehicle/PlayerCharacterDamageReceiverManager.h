#pragma once
// The officer's three meters (health, armour, gas mask; 0..100) and his death.
// Standing in fire wears the armour and then the health, standing in gas the
// gas mask and then the health, in ticks of 0.1 s of game time; a thrown
// stone, firework or molotov takes a fixed hit off the armour while any is
// left, else off the health. A tick or hit never carries the rest over to the
// next meter. At health 0 he dies once: death animation, controls hidden,
// movement locked, and 4 s later the death reaches LevelManager.
//
// Boarding switches his object off, and with it this component: no damage
// while he drives, the meters keep their values, and each enabling starts
// with empty contact sets and an immediate tick.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace cordon {
class Animator;
class AudioSource;
class Rigidbody;
}  // namespace cordon

namespace cordon::game {

class PlayerCharacterDamageReceiverManager : public Component {
    CORDON_COMPONENT(PlayerCharacterDamageReceiverManager)
public:
    static constexpr float DAMAGE_TICK = 0.1f;

    Handle<AudioSource> _diedSound;
    // The officer is dead: no further damage, no second death.
    bool _diedSoundPlay = false;
    float _health = 100;
    float _armor = 100;
    float _gasMask = 100;
    // Seconds to drain 100 points: health in fire, health in gas, armour in
    // fire, gas mask in gas.
    float _fireHealthDamageRate = 10;
    float _gasHealthDamageRate = 10;
    float _armorDamageRate = 10;
    float _gasMaskDamageRate = 10;
    // Points per second, from the drain times before the first frame.
    float _fireContactHealthDamageRate = 0;
    float _fireContactArmorDamageRate = 0;
    float _gasContactHealthDamageRate = 0;
    float _gasContactGasMaskDamageRate = 0;
    float _stoneHealthDamage = 0, _stoneArmorDamage = 0;
    float _fireworkHealthDamage = 0, _fireworkArmorDamage = 0;
    float _molotovHealthDamage = 0, _molotovArmorDamage = 0;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The delayed death report: LevelManager's flag, then its failure check.
    void LevelManagerPlayerCharacterDiedControl();

    // Fire volumes and gas clouds touching the officer now. A destroyed one
    // sends no leave event: it still counts at the next tick, which drops it.
    size_t ActiveFireCount() const { return _activeFires.size(); }
    size_t ActiveGasCount() const { return _activeGasBombs.size(); }

private:
    Routine DamageRoutine();
    Routine ForcedRefreshNextFrame();
    void ApplyHit(float healthDamage, float armorDamage);
    void UpdateDisplay(bool forced);
    void CheckDeath();

    Handle<Animator> _animator;
    Handle<Rigidbody> _rb;
    std::vector<Handle<GameObject>> _activeFires;
    std::vector<Handle<GameObject>> _activeGasBombs;
    float _lastHealth = 0, _lastArmor = 0, _lastGasMask = 0;
    // Recorded while a tick routine was started and not stopped here; a
    // routine that ended by itself (after the death) stays recorded.
    std::optional<RoutineHandle> _damageRoutine;
    std::optional<detail::WaitAwaitable> _damageWait;
};

}  // namespace cordon::game
