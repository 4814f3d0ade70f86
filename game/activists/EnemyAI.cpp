/*
 * Turns distances and state flags into one action per physics step. Proximity raises the throw and
 * flee flags, then FixedUpdate takes the first that applies of dead, surrendered, running and
 * standing. EscapeActive and IsRunning are shared with EnemyMovement, which clears them when the
 * flight arrives or is stopped. A throw is split in two: FixedUpdate only starts the pose, and
 * ThrowObjectAnimEventFunction spawns the object when the clip's event calls it.
 */
#include "game/activists/EnemyAI.h"

#include "game/activists/EnemyMovement.h"
#include "game/activists/HazardSupport.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::game {

using Pose = EnemyAI::_activistAnimationState;

namespace {
// Listed in the order of the enum values 0 to 6. These are not the animator's names: value 2 is
// "Throw" here but "ThrowObject" in AnimationStateName.
const EnumNames kPoseNames{"Idle", "Run", "Throw", "Dance", "Praying", "Praying3", "Death"};
}  // namespace

const char* AnimationStateName(Pose state) {
    switch (state) {
        case Pose::Idle: return "Idle";
        case Pose::Run: return "Run";
        case Pose::Throw: return "ThrowObject";
        case Pose::Dance: return "ChickenDance";
        case Pose::Praying: return "Praying";
        case Pose::Praying3: return "Praying3";
        case Pose::Death: return "Death";
    }
    // Reached only by a value outside the seven enumerators.
    return "Idle";
}

void EnemyAI::Describe(FieldVisitor& v) {
    v.Enum("_animationState", _animationState, kPoseNames);
    v.Field("SurrenderActive", SurrenderActive);
    v.Field("DetentionActive", DetentionActive);
    v.Field("DeathActive", DeathActive);
    v.Field("_characterThrowAttackDetectionRange", _characterThrowAttackDetectionRange);
    v.Field("_vehicleThrowAttackDetectionRange", _vehicleThrowAttackDetectionRange);
    v.Field("_throwAttackActive", _throwAttackActive);
    v.Field("_throwAttack", _throwAttack);
    v.Field("_enemyHandRig", _enemyHandRig);
    v.Field("_stonePrefab", _stonePrefab);
    v.Field("_molotovPrefab", _molotovPrefab);
    v.Field("_fireworkPrefab", _fireworkPrefab);
    v.Field("_throwForce", _throwForce);
    v.Field("_throwUpForce", _throwUpForce);
    v.Field("_fireworkSpeed", _fireworkSpeed);
    v.Field("_stoneActive", _stoneActive);
    v.Field("_molotovActive", _molotovActive);
    v.Field("_fireworkActive", _fireworkActive);
    v.Field("_danceActive", _danceActive);
    v.Field("_characterEscapeDetectionRange", _characterEscapeDetectionRange);
    v.Field("_vehicleEscapeDetectionRange", _vehicleEscapeDetectionRange);
    v.Field("EscapeActive", EscapeActive);
    v.Field("IsRunning", IsRunning);
    v.Field("_detentionTrigger", _detentionTrigger);
    v.Field("_deathTrigger", _deathTrigger);
    v.Field("CuffetSound", CuffetSound);
    v.Method("ThrowObjectAnimEventFunction", this, &EnemyAI::ThrowObjectAnimEventFunction);
    // FixedUpdate passes this same name to Invoke as a string, so a rename has to change both
    // places.
    v.Method("LevelManagerEnemyDiedControl", this, &EnemyAI::LevelManagerEnemyDiedControl);
    v.Method("Surrender", this, &EnemyAI::Surrender);
}

// Either component may be missing: each later use checks the handle first, and without
// EnemyMovement the activist simply does not move or turn.
void EnemyAI::Start() {
    _enemyMovement.Reset(GetComponent<EnemyMovement>());
    _activistAnimator.Reset(GetComponent<Animator>());
}

void EnemyAI::SetBool(const char* name, bool value) {
    if (Animator* a = _activistAnimator.Get()) a->SetBool(name, value);
}

void EnemyAI::CrossFadeOnce(Pose pose) {
    // FixedUpdate asks for the same pose in step after step; without this test each step would
    // start the fade anew.
    if (_animationState == pose) return;
    if (Animator* a = _activistAnimator.Get()) a->CrossFade(AnimationStateName(pose), kCrossFadeTime);
    _animationState = pose;
}

// With a throw range of 10 and a flee range of 5, a player at 8 starts the throw, one at 4 also
// starts the flight, and one at 11 ends the throw. Leaving the flee range ends nothing here: a
// flight lasts until EnemyMovement clears the flags.
void EnemyAI::Proximity() {
    const GameObject* player = hazards::ActivePlayer();
    if (!player || SurrenderActive || DeathActive) return;
    const bool driving = hazards::EnterVehicle();
    const float throwRange = driving ? _vehicleThrowAttackDetectionRange : _characterThrowAttackDetectionRange;
    const float fleeRange = driving ? _vehicleEscapeDetectionRange : _characterEscapeDetectionRange;
    const Vector3 playerPos = player->transform().position();
    const float d = math::Distance(transform().position(), playerPos);

    if (d <= throwRange && !_throwAttackActive) {
        _throwAttackActive = _throwAttack = true;
    } else if (d > throwRange && _throwAttackActive) {
        _throwAttackActive = _throwAttack = false;
    }
    // The EscapeActive test picks the escape point once per flight, from where the player stood
    // when it began.
    if (d <= fleeRange && !EscapeActive) {
        EscapeActive = IsRunning = true;
        if (EnemyMovement* m = _enemyMovement.Get()) m->UpdateEscapeTarget(playerPos);
    }
}

void EnemyAI::FixedUpdate() {
    Proximity();
    EnemyMovement* movement = _enemyMovement.Get();
    if (movement) movement->UpdateLook();

    if (DeathActive) {
        Stop();
        // The death branch runs in each step from now on; this latch keeps it from scheduling
        // another report every time.
        if (!_deathReportScheduled) {
            _deathReportScheduled = true;
            // The mission can no longer be won from now on; it fails when the
            // death is reported.
            if (LevelManager* level = LevelManager::Instance()) level->ActivistKilled = true;
            Invoke("LevelManagerEnemyDiedControl", kDeathReportDelay);
        }
        CrossFadeOnce(Pose::Death);
    } else if (SurrenderActive) {
        Surrender();
    } else if (IsRunning) {
        // Proximity may have raised the throw in this very step, as it does not look at IsRunning.
        // Clearing it here lets the flight win.
        if (_throwAttackActive) _throwAttackActive = _throwAttack = false;
        SetBool("Idle", false);
        SetBool("Run", true);
        // Recorded by hand because the bools, not a cross-fade, drive this pose. Otherwise an
        // activist that threw, ran and throws again would still count as being in Throw, and
        // CrossFadeOnce would do nothing.
        _animationState = Pose::Run;
        if (movement) movement->UpdateMovement();
    } else {
        SetBool("Run", false);
        if (_throwAttack) {
            SetBool("Idle", false);
            CrossFadeOnce(_danceActive ? Pose::Dance : Pose::Throw);
        } else {
            SetBool("Idle", true);
            _animationState = Pose::Idle;
        }
    }
}

void EnemyAI::Update() {
    if (!DetentionActive) return;
    const SceneReferences* refs = SceneReferences::Instance();
    const GameObject* carry = refs ? refs->DetentionTarget.Get() : nullptr;
    // Without a carry point the activist stays where it is.
    if (!carry) return;
    transform().SetPositionAndRotation(carry->transform().position(), carry->transform().rotation());
}

// Called in each step while surrendered or dead, so a push from outside does not carry the body
// away. EnemyMovementStop clears the two run flags itself; the other branch does it when there is
// no such component.
void EnemyAI::Stop() {
    SetBool("Idle", false);
    SetBool("Run", false);
    if (EnemyMovement* m = _enemyMovement.Get()) {
        m->EnemyMovementStop();
    } else {
        EscapeActive = IsRunning = false;
    }
}

void EnemyAI::Surrender() {
    Stop();
    DetentionStep();
}

void EnemyAI::DetentionStep() {
    if (DetentionActive) {
        hazards::SetObjectActive(_detentionTrigger, false);
        // With its death trigger off, a cuffed activist can no longer be killed by a volume.
        hazards::SetObjectActive(_deathTrigger, false);
        CrossFadeOnce(Pose::Praying3);
    } else {
        hazards::SetObjectActive(_detentionTrigger, true);
        CrossFadeOnce(Pose::Praying);
    }
}

void EnemyAI::ThrowObjectAnimEventFunction() {
    GameObject* hand = _enemyHandRig.Get();
    if (!hand || (!_stoneActive && !_molotovActive && !_fireworkActive)) return;
    const GameObject* player = hazards::ActivePlayer();
    if (!player) return;
    // Stone goes before molotov and molotov before firework, so with stone and molotov both set a
    // stone is spawned.
    const TemplateRef& chosen = _stoneActive ? _stonePrefab : _molotovActive ? _molotovPrefab : _fireworkPrefab;
    if (chosen.Empty()) return;

    const Vector3 from = hand->transform().position();
    GameObject* thrown = world().Instantiate(chosen, from, hand->transform().rotation());
    if (!thrown) return;
    if (Rigidbody* body = thrown->GetComponent<Rigidbody>()) {
        const Vector3 dir = math::Normalize(player->transform().position() - from);
        // The flight follows _fireworkActive, not the chosen template.
        if (_fireworkActive) {
            body->useGravity = false;
            body->SetVelocity(dir * _fireworkSpeed);
            thrown->transform().SetRotation(math::LookRotation(dir, math::Up()));
        } else {
            // Only the horizontal direction is scaled by _throwForce; the lift is fixed. For dir
            // (0.6, 0, 0.8), a force of 10 and an up force of 4, the impulse is (6, 4, 8).
            body->AddForce(Vector3{dir.x * _throwForce, _throwUpForce, dir.z * _throwForce}, ForceMode::Impulse);
        }
    }
    // Outside the Rigidbody test, so a thrown object without a body is scheduled for removal too.
    hazards::TimedDestroy::Schedule(*thrown, kThrownLifetime);
}

void EnemyAI::LevelManagerEnemyDiedControl() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    // Set before the check so that the mission already sees the death when it evaluates its fail
    // conditions.
    level->ActivistDied = true;
    level->CheckMissionFailConditions();
}

}  // namespace cordon::game
