#pragma once
// NavMeshAgent: plans a path on the navigation mesh and follows it.
//
// The agent keeps its own simulated position (nextPosition), which it moves
// along the path each nav update (see NavSystem.h). With updatePosition on it
// writes that position to the transform, and a transform moved by code pulls
// the agent along; with it off the agent is a planner: it simulates on its own
// and the game may write nextPosition back (e.g. the position of the rigid body
// that really moves the character). No avoidance between agents: bodies that
// must not overlap collide in physics.
//
// Semantics the game relies on:
//  - SetDestination on a disabled or off-mesh agent, or to a point with no mesh
//    within NavSystem::searchExtents, does nothing and returns false.
//  - pathPending is true from SetDestination until the next nav update plans
//    the path; setting the same destination again (same polygon) while a path
//    exists only moves the path's end and leaves nothing pending, so a game
//    setting it every step still sees pathPending fall.
//  - remainingDistance is +infinity while no path is known (before the first
//    path, after ResetPath, Warp or disable).
//  - An unreachable destination gives PathPartial ending at the reachable
//    point nearest to it.
//  - Speed brakes to zero at stoppingDistance from the end (autoBraking), so
//    velocity decays near the goal.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavSystem.h"

namespace cordon {

class NavMeshAgent : public Component {
    CORDON_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared, also braking
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool SetDestination(const Vector3& target);
    // The sampled destination of the last accepted SetDestination.
    Vector3 destination() const;
    void ResetPath();
    bool Warp(const Vector3& position);

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool v) { isStopped_ = v; }
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    float remainingDistance() const;
    Vector3 desiredVelocity() const;
    Vector3 velocity() const;
    // The next corner of the path (or the agent's position when none).
    Vector3 steeringTarget() const;
    Vector3 nextPosition() const;
    // Moves the simulated position toward p along the mesh surface (walls
    // stop it); the transform is left alone.
    void SetNextPosition(const Vector3& p);
    bool isOnNavMesh() const;

    // ---- for NavSystem
    void Simulate(NavSystem& nav, float dt);
    // Asks for the lines Simulate reads, while the agent before it runs.
    void Prefetch() const;
    void OnMeshChanged();
    void DetachFromSystem() { system_ = nullptr; }

private:
    struct State;

    bool Place(NavSystem& nav, const Vector3& p);
    void PlanPath(NavSystem& nav);
    void Steer(NavSystem& nav, float dt);
    void WriteTransform(float dt);
    Quaternion TurnToward(const Quaternion& now, const Quaternion& want, float dot, float turn);
    void ClearPath();

    std::unique_ptr<State> state_;
    NavSystem* system_ = nullptr;
    bool isStopped_ = false;
};

}  // namespace cordon
