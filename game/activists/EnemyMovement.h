#pragma once
// Moves an activist. The navigation agent only plans: the rigid body moves by
// velocity toward the agent's desired velocity, and the agent is told each
// physics step where the body really is. Chooses the escape point when a run
// starts, turns a standing activist toward the player, detects arrival and
// stops the activist for good when it surrenders or dies.
//
// Has no physics step of its own: EnemyAI calls it from its own, so the
// order of sensing, choosing and moving is EnemyAI's.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace cordon {
class NavMeshAgent;
class Rigidbody;
}  // namespace cordon

namespace cordon::game {

class EnemyAI;

class EnemyMovement : public Component {
    CORDON_COMPONENT(EnemyMovement)
public:
    Handle<EnemyAI> _enemyAI;                        // found before the first frame
    Handle<NavMeshAgent> _agent;                     // found before the first frame
    Handle<Rigidbody> _rb;                           // found before the first frame
    std::vector<Handle<GameObject>> _escapeTargets;  // entries may be empty
    Handle<GameObject> _target;                      // the current run's escape point
    float _runSpeed = 0;
    float _stopDistance = 0;
    float _rotationSpeed = 0;        // Slerp fraction per second
    Handle<GameObject> _lookTarget;  // the last look step's look point

    void Describe(FieldVisitor& v) override;
    void Start() override;

    // Picks the escape point that lies most away from `playerPos` (then the
    // farthest) and sends the agent there. Empty lists change nothing.
    void UpdateEscapeTarget(const Vector3& playerPos);
    // The same from the active player's current position.
    void UpdateEscapeTarget();
    void UpdateMovement();
    void UpdateLook();
    void CheckArrival();
    // Final: the agent is switched off and never on again.
    void EnemyMovementStop();

    // The escape score of a point (0.75 for the direction away from the
    // player, 0.25 for the distance share); exposed for the choice's tests.
    static float EscapeScore(const Vector3& from, const Vector3& toPlayer, const Vector3& point, float maxDist);

private:
    Vector3 BodyPosition() const;
    Quaternion BodyRotation() const;
    // Turns the body from `now` toward `target`; false when it already faces it.
    bool TurnBody(const Quaternion& now, const Quaternion& target, float fraction);
    // The look step that last found the body facing its look point: while
    // the direction to it and the body's rotation stay exactly as they
    // were, it still does, and nothing need be worked out.
    bool _facing = false;
    Vector3 _facedDirection{0};
    Quaternion _facedRotation{1, 0, 0, 0};
};

// Lays out points in the scene editor; nothing at run time.
class Waypoints : public Component {
    CORDON_COMPONENT(Waypoints)
};

}  // namespace cordon::game
