/*
 * Carries an escape run from choosing a point to stopping there, and turns the activist while it
 * stands. UpdateMovement asks UpdateEscapeTarget for a point when EnemyAI wants an escape and none
 * is held, steers the body by the agent's plan, then lets CheckArrival end the run. `_target`
 * marks a run in progress, while EscapeActive and IsRunning are kept in EnemyAI and cleared here
 * on arrival or stop. UpdateLook yields while IsRunning is set, so the two never turn the body
 * against each other. Start has to come first, as it fills the handles the rest work through.
 */
#include "game/activists/EnemyMovement.h"

#include <cmath>
#include <limits>

#include "game/activists/EnemyAI.h"
#include "game/activists/HazardSupport.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::game {

namespace {
// Degrees between two directions; 0 when either is (nearly) zero.
float AngleBetween(const Vector3& a, const Vector3& b) {
    const float product = math::Dot(a, a) * math::Dot(b, b);
    // A zero vector has no direction, and dividing by its length would give NaN.
    if (product < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    const float c = math::Clamp(math::Dot(a, b) / std::sqrt(product), -1.0f, 1.0f);
    return std::acos(c) * math::kRad2Deg;
}
}  // namespace

void EnemyMovement::Describe(FieldVisitor& v) {
    v.Field("_escapeTargets", _escapeTargets);
    v.Field("_runSpeed", _runSpeed);
    v.Field("_stopDistance", _stopDistance);
    v.Field("_rotationSpeed", _rotationSpeed);
}

void EnemyMovement::Start() {
    _enemyAI.Reset(GetComponent<EnemyAI>());
    _agent.Reset(GetComponent<NavMeshAgent>());
    _rb.Reset(GetComponent<Rigidbody>());
    if (NavMeshAgent* agent = _agent.Get()) {
        // The rigid body does the moving and turning, so the agent must not write the same
        // transform.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
}

Vector3 EnemyMovement::BodyPosition() const {
    const Rigidbody* rb = _rb.Get();
    return rb ? rb->position() : transform().position();
}

Quaternion EnemyMovement::BodyRotation() const {
    const Rigidbody* rb = _rb.Get();
    return rb ? rb->rotation() : transform().rotation();
}

bool EnemyMovement::TurnBody(const Quaternion& now, const Quaternion& target, float fraction) {
    // A figure that already faces its target is left alone: the slerp would
    // still nudge it by a rounding error every step, and each nudge wakes a
    // body that could otherwise sleep while the figure stands.
    if (math::Angle(now, target) == 0) return false;
    const Quaternion next = math::Slerp(now, target, fraction);
    if (Rigidbody* rb = _rb.Get())
        rb->MoveRotation(next);
    else
        transform().SetRotation(next);
    return true;
}

// Both shares run from 0 to 1. A point straight behind at half the greatest distance scores 0.75 +
// 0.125 = 0.875, while the farthest point, if it lies right at the player, gets only 0.25.
float EnemyMovement::EscapeScore(const Vector3& from, const Vector3& toPlayer, const Vector3& point, float maxDist) {
    const Vector3 toPoint = math::Normalize(point - from);
    const float angle = AngleBetween(toPlayer, toPoint);
    const float distShare = maxDist > 0 ? math::Distance(from, point) / maxDist : 0;
    return angle / 180.0f * 0.75f + distShare * 0.25f;
}

void EnemyMovement::UpdateEscapeTarget(const Vector3& playerPos) {
    if (_escapeTargets.empty()) return;
    const Vector3 here = transform().position();
    const Vector3 toPlayer = math::Normalize(playerPos - here);

    // The distance share is relative to the farthest live point, so that distance has to be known
    // before any point is scored.
    float maxDist = 0;
    for (const auto& h : _escapeTargets)
        if (const GameObject* p = h.Get()) maxDist = std::max(maxDist, math::Distance(here, p->transform().position()));

    GameObject* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const auto& h : _escapeTargets) {
        GameObject* p = h.Get();
        if (!p) continue;
        const float score = EscapeScore(here, toPlayer, p->transform().position(), maxDist);
        // The strict comparison lets the earlier entry win a tie.
        if (!best || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    if (!best) return;
    _target.Reset(best);
    if (NavMeshAgent* agent = _agent.Get()) agent->SetDestination(best->transform().position());
}

void EnemyMovement::UpdateEscapeTarget() {
    if (const GameObject* player = hazards::ActivePlayer()) UpdateEscapeTarget(player->transform().position());
}

void EnemyMovement::UpdateMovement() {
    EnemyAI* ai = _enemyAI.Get();
    if (!ai) return;
    // The choice is made once per run: while a target is held, the player's later movement does
    // not change it.
    if (ai->EscapeActive && !_target) UpdateEscapeTarget();
    GameObject* target = _target.Get();
    if (!ai->IsRunning || !target) return;

    NavMeshAgent* agent = _agent.Get();
    Rigidbody* rb = _rb.Get();
    if (agent) {
        agent->SetDestination(target->transform().position());
        agent->speed = _runSpeed;
    }
    const Vector3 desired = agent ? agent->desiredVelocity() : Vector3{0};
    const Vector3 current = rb ? rb->velocity() : Vector3{0};
    // The vertical speed stays the body's own, so steering does not cancel a fall.
    const Vector3 goal{desired.x, current.y, desired.z};
    // Each call closes half the gap to the goal: from rest toward 4 the speed goes 2, 3, 3.5.
    if (rb) rb->SetVelocity(math::Lerp(current, goal, 0.5f));
    // With updatePosition off the agent does not follow the body by itself, and its plan would
    // drift away from the real position.
    if (agent) agent->SetNextPosition(BodyPosition());

    if (math::Dot(goal, goal) > 0.1f) {
        const float dt = world().time().deltaTime();
        TurnBody(BodyRotation(), math::LookRotation(Vector3{desired.x, 0, desired.z}, math::Up()), dt * 8);
    }
    CheckArrival();
}

void EnemyMovement::CheckArrival() {
    const NavMeshAgent* agent = _agent.Get();
    EnemyAI* ai = _enemyAI.Get();
    // While a path is still being computed, the remaining distance does not yet describe this run.
    if (!_target || !agent || agent->pathPending() || agent->remainingDistance() > _stopDistance) return;
    const Vector3 v = agent->velocity();
    // Being close is not enough: the agent must also have slowed to below about 0.22 units per
    // second (0.05 is the squared speed).
    if (math::Dot(v, v) >= 0.05f) return;
    if (Rigidbody* rb = _rb.Get()) {
        rb->SetVelocity(Vector3{0});
        rb->SetAngularVelocity(Vector3{0});
    }
    if (ai) {
        ai->EscapeActive = false;
        ai->IsRunning = false;
    }
    // An empty target is what lets UpdateMovement choose afresh on the next escape.
    _target.Reset();
}

void EnemyMovement::UpdateLook() {
    const EnemyAI* ai = _enemyAI.Get();
    if (ai && (ai->IsRunning || ai->SurrenderActive || ai->DeathActive)) return;
    const SceneReferences* refs = SceneReferences::Instance();
    if (!refs) return;
    const VehicleMovementControlV2* vmc = refs->VehicleMovementControlV2.Get();
    _lookTarget = vmc && vmc->bVehicleControlActive ? refs->VehicleLookAt : refs->CharacterLookAt;
    const GameObject* look = _lookTarget.Get();
    if (!look) return;
    Vector3 d = look->transform().position() - BodyPosition();
    // Flattened, so a look point higher or lower than the body does not tilt the figure.
    d.y = 0;
    if (math::Dot(d, d) <= 0.01f) return;
    const Quaternion now = BodyRotation();
    // Exact comparison is intended: any change in direction or rotation, however small, must lead
    // to a new turn.
    if (_facing && d == _facedDirection && now == _facedRotation) return;
    // `_facing` becomes true only when TurnBody had nothing to do, so the rotation read before the
    // call is still the body's when it is stored below.
    _facing = !TurnBody(now, math::LookRotation(d, math::Up()), _rotationSpeed * world().time().deltaTime());
    _facedDirection = d;
    _facedRotation = now;
}

void EnemyMovement::EnemyMovementStop() {
    // A repeated call finds the agent disabled and skips this block, but still halts the body and
    // clears the run.
    if (NavMeshAgent* agent = _agent.Get(); agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    if (Rigidbody* rb = _rb.Get()) {
        rb->SetVelocity(Vector3{0});
        rb->SetAngularVelocity(Vector3{0});
    }
    if (EnemyAI* ai = _enemyAI.Get()) {
        ai->EscapeActive = false;
        ai->IsRunning = false;
    }
    _target.Reset();
}

}  // namespace cordon::game
