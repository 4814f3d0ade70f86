#pragma once
// An activist's brain. Every physics step it measures the distance to the
// player's current body (the officer, or the vehicle while he drives),
// decides whether the activist throws, flees or stands, and drives the
// animator; surrendered, cuffed or dead it holds the activist still in the
// matching pose. The throw clip's event spawns the thrown object. A dead
// activist fails the mission 8 s of game time later.
//
// States: standing <-> running -> surrendered -> cuffed and carried; death
// from any state before cuffing. SurrenderActive, DetentionActive and
// DeathActive are set by the meter, cuffing and death components and never
// cleared, so nothing returns to an earlier state once surrendered.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"

namespace cordon {
class Animator;
class AudioSource;
}  // namespace cordon

namespace cordon::game {

class EnemyMovement;

class EnemyAI : public Component {
    CORDON_COMPONENT(EnemyAI)
public:
    enum class _activistAnimationState {
        Idle = 0,
        Run = 1,
        Throw = 2,
        Dance = 3,
        Praying = 4,
        Praying3 = 5,
        Death = 6
    };
    static constexpr float kCrossFadeTime = 0.1f;
    static constexpr float kDeathReportDelay = 8.0f;
    static constexpr float kThrownLifetime = 15.0f;

    Handle<EnemyMovement> _enemyMovement;  // found before the first frame
    Handle<Animator> _activistAnimator;    // found before the first frame
    // The pose driven last: one cross-fade per change of pose.
    _activistAnimationState _animationState = _activistAnimationState::Idle;
    bool SurrenderActive = false;
    bool DetentionActive = false;
    bool DeathActive = false;
    float _characterThrowAttackDetectionRange = 0;
    float _vehicleThrowAttackDetectionRange = 0;
    bool _throwAttackActive = false;  // set and cleared together with _throwAttack
    bool _throwAttack = false;
    Handle<GameObject> _enemyHandRig;
    TemplateRef _stonePrefab;
    TemplateRef _molotovPrefab;
    TemplateRef _fireworkPrefab;
    float _throwForce = 0;
    float _throwUpForce = 0;
    float _fireworkSpeed = 0;
    bool _stoneActive = false;
    bool _molotovActive = false;
    bool _fireworkActive = false;
    bool _danceActive = false;
    float _characterEscapeDetectionRange = 0;
    float _vehicleEscapeDetectionRange = 0;
    bool EscapeActive = false;
    bool IsRunning = false;
    Handle<GameObject> _detentionTrigger;
    Handle<GameObject> _deathTrigger;
    Handle<AudioSource> CuffetSound;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    // Carrying: a cuffed activist follows the officer's carry point.
    void Update() override;

    // Called by the throw clip's event at the release frame.
    void ThrowObjectAnimEventFunction();
    // The delayed death report: fails the mission (once, by the mission state).
    void LevelManagerEnemyDiedControl();
    // The surrendered step alone: stop, then the cuffing pose and triggers.
    void Surrender();

    bool DeathReportScheduled() const { return _deathReportScheduled; }

private:
    void Proximity();
    void Stop();
    void DetentionStep();
    // Cross-fades only when the pose changes.
    void CrossFadeOnce(_activistAnimationState pose);
    void SetBool(const char* name, bool value);

    bool _deathReportScheduled = false;
};

const char* AnimationStateName(EnemyAI::_activistAnimationState state);

}  // namespace cordon::game
