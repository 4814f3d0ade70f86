/*
 * Drives one activist through two loops that meet in the navigation agent. The per-frame pass
 * reads the death, surrender and detention flags and the distance to the player, then sets
 * animator parameters, starts cross-fades or gives the agent a destination. The physics pass reads
 * the agent's next position and turns it into velocity and rotation for the rigid body. Start
 * fills the component handles both loops use, and a handle that stays empty drops only the
 * behaviour that needs it. The flags are read afresh each frame, so other components steer the
 * activist by setting them and calling nothing.
 */
#include "game/v1/gameplay/ActivistCharacterControllerManager.h"

#include <cmath>
#include <limits>

#include "game/SceneHelpers.h"
#include "game/Tags.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::game {

namespace {
using State = ActivistCharacterControllerManager::activistAnimationsStates;

// Same order as the enumerators, 0 to 6, so Throw = 2 is the third entry; a new state needs its
// name at the matching place. These names belong to the described field and differ from the
// animator's, which StateName gives.
const EnumNames kStateNames{"Idle", "Run", "Throw", "Dance", "Praying", "Praying3", "Death"};

constexpr std::string_view kVehicleTargetName = "ActivistVehicleTarget_Object";
constexpr std::string_view kNoTargetWarning = "Fırlatma için geçerli bir hedef bulunamadı.";
constexpr float kThrownLifeSeconds = 15;
constexpr float kArrivedDistance = 1;

// A zero-length direction (points closer than 1e-5) stays zero.
Vector3 Direction(const Vector3& from, const Vector3& to) { return math::Normalize(to - from); }
}  // namespace

// The strings must match the state names in the animator, since CrossFadeTo passes them on
// unchanged. The return after the switch covers a number outside the enumerators, which then plays
// as Idle.
const char* ActivistCharacterControllerManager::StateName(activistAnimationsStates s) {
    switch (s) {
        case State::Throw: return "ThrowObject";
        case State::Dance: return "ChickenDance";
        case State::Praying: return "Praying";
        case State::Praying3: return "Praying3";
        case State::Death: return "Death";
        case State::Idle: return "Idle";
        case State::Run: return "Run";
    }
    return "Idle";
}

// The handles that Start looks up and the current escape target are left out, because they are
// worked out at run time.
void ActivistCharacterControllerManager::Describe(FieldVisitor& v) {
    v.Enum("animationState", animationState, kStateNames);
    v.Field("policeTarget", policeTarget);
    v.Field("FaceMask", FaceMask);
    v.Field("bFaceMaskActive", bFaceMaskActive);
    v.Field("stonePrefab", stonePrefab);
    v.Field("molotovPrefab", molotovPrefab);
    v.Field("fireworkPrefab", fireworkPrefab);
    v.Field("enemyHandRig", enemyHandRig);
    v.Field("throwDetectionRange", throwDetectionRange);
    v.Field("throwForce", throwForce);
    v.Field("throwUpForce", throwUpForce);
    v.Field("fireworkSpeed", fireworkSpeed);
    v.Field("bStoneActive", bStoneActive);
    v.Field("bMolotovActive", bMolotovActive);
    v.Field("bFireworkActive", bFireworkActive);
    v.Field("bDanceActive", bDanceActive);
    v.Field("escapeDetectionRange", escapeDetectionRange);
    v.Field("escapeTargets", escapeTargets);
    v.Field("currentEscapeTargetIndex", currentEscapeTargetIndex);
    v.Field("bIsRunning", bIsRunning);
    v.Field("bsurrenderActive", bsurrenderActive);
    v.Field("bDeathActive", bDeathActive);
    v.Field("playerPolice", playerPolice);
    v.Field("detentionTriggerObject", detentionTriggerObject);
    v.Field("deathTriggerObject", deathTriggerObject);
    v.Field("detentionTarget", detentionTarget);
    v.Field("CuffetSound", CuffetSound);
    v.Field("bDetentionActive", bDetentionActive);
    v.Method("ThrowObjectAnimEventFunction", this, &ActivistCharacterControllerManager::ThrowObjectAnimEventFunction);
}

void ActivistCharacterControllerManager::Start() {
    activistAnimator.Reset(GetComponent<Animator>());
    rb.Reset(GetComponent<Rigidbody>());
    _pathAgent.Reset(GetComponent<NavMeshAgent>());
    if (Rigidbody* body = rb.Get()) {
        // Physics may not turn the body, so contacts cannot tip the activist over; each turn comes
        // from a SetRotation call here. The body must not be kinematic, because FixedUpdate moves
        // it by velocity.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        body->isKinematic = false;
    }
    if (NavMeshAgent* agent = _pathAgent.Get()) {
        // With both switched off the agent only simulates its own position. Otherwise agent and
        // rigid body would both write the transform and pull against each other.
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    vehicleTarget.Reset(world().Find(kVehicleTargetName));
    vehicleMovementControl.Reset(VehicleMovementControl::Find(world()));
    playerVehicle.Reset(world().FindWithTag(tags::kPlayer));
    // One of the two is enough to go on. With neither, the function ends before the face mask is
    // set, so the mask keeps the state it had.
    if (!playerVehicle && !playerPolice) {
        Log::Warning("Player veya Police object bulunamadı!");
        return;
    }
    SetShown(FaceMask, bFaceMaskActive);
}

// Without a vehicle control in the scene the officer counts as being on foot.
bool ActivistCharacterControllerManager::IsDriving() const {
    const VehicleMovementControl* vmc = vehicleMovementControl.Get();
    return vmc && vmc->bVehicleControlActive;
}

// Gives the point the activist measures its distance to and turns toward while standing.
// GetCurrentTargetObject gives the player object itself, which escaping, throwing and the turn in
// FixedUpdate use. Both switch on IsDriving, so they change over together.
GameObject* ActivistCharacterControllerManager::GetCurrentTarget() const {
    return IsDriving() ? vehicleTarget.Get() : policeTarget.Get();
}

GameObject* ActivistCharacterControllerManager::GetCurrentTargetObject() const {
    return IsDriving() ? playerVehicle.Get() : playerPolice.Get();
}

float ActivistCharacterControllerManager::GetDistanceToCurrentTarget() const {
    const GameObject* target = GetCurrentTarget();
    // Infinity fails every "closer than" test, so an activist without a target neither starts to
    // flee nor throws, and falls through to idle.
    if (!target) return std::numeric_limits<float>::infinity();
    return math::Distance(transform().position(), target->transform().position());
}

void ActivistCharacterControllerManager::SetBool(const char* name, bool value) {
    if (Animator* a = activistAnimator.Get()) a->SetBool(name, value);
}

// The state is recorded even without an animator. Callers compare against it first, so a fade
// starts once on a change and is not restarted every frame.
void ActivistCharacterControllerManager::CrossFadeTo(activistAnimationsStates s) {
    if (Animator* a = activistAnimator.Get()) a->CrossFade(StateName(s), kCrossFade);
    animationState = s;
}

// The death and surrender branches only choose a state, and the last line fades to it if it is
// new. The third branch returns early, because running and idling work through animator parameters
// and throwing starts its own fade.
void ActivistCharacterControllerManager::AIFunction() {
    const float d = GetDistanceToCurrentTarget();
    State wanted;
    if (bDeathActive) {
        StopActivist();
        wanted = State::Death;
    } else if (bsurrenderActive) {
        StopActivist();
        SetShown(detentionTriggerObject, true);
        wanted = State::Praying;
        // Once cuffed, the trigger shown just above is hidden again in the same frame, along with
        // the death trigger. The activist then copies the carry point's position and rotation each
        // frame; it is not attached to it.
        if (bDetentionActive) {
            SetShown(detentionTriggerObject, false);
            SetShown(deathTriggerObject, false);
            if (GameObject* carry = detentionTarget.Get())
                transform().SetPositionAndRotation(carry->transform().position(), carry->transform().rotation());
            wanted = State::Praying3;
        }
    } else {
        // bIsRunning latches. With a range of 8, a distance of 7 starts the run, and at 12 in a
        // later frame the activist still runs, until EscapeFunction sees it arrive or StopActivist
        // ends it.
        if (d < escapeDetectionRange) bIsRunning = true;
        SetBool("Run", d < escapeDetectionRange);
        if (bIsRunning) {
            SetBool("Run", true);
            EscapeFunction();
            return;
        }
        SetBool("Run", false);
        TargetPlayerFunction();
        if (d < throwDetectionRange) {
            SetBool("Idle", false);
            ThrowObjectFunction();
        } else {
            // No cross-fade here: the parameter leads the animator to idle. Recording Idle makes
            // the next entry into throwing range count as a change, so the throw fades in again.
            SetBool("Idle", true);
            animationState = State::Idle;
        }
        return;
    }
    if (animationState != wanted) CrossFadeTo(wanted);
}

void ActivistCharacterControllerManager::ThrowObjectFunction() {
    // Changing bDanceActive while the player is in range gives a different state, so the next
    // frame fades between dancing and throwing.
    const State s = bDanceActive ? State::Dance : State::Throw;
    if (animationState != s) CrossFadeTo(s);
}

void ActivistCharacterControllerManager::StopActivist() {
    // Called every frame while dead or surrendered, but this block runs only until it has disabled
    // the agent. The path is reset first, while the agent is still enabled and on the mesh. With
    // the agent off, FixedUpdate holds the body at zero velocity.
    if (NavMeshAgent* agent = _pathAgent.Get(); agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    if (Rigidbody* body = rb.Get()) {
        body->SetVelocity(Vector3{0});
        body->SetAngularVelocity(Vector3{0});
    }
    currentEscapeTarget.Reset();
    bIsRunning = false;
    SetBool("Run", false);
    SetBool("Idle", false);
}

void ActivistCharacterControllerManager::EscapeFunction() {
    if (!GetCurrentTargetObject()) {
        Log::Warning(kNoTargetWarning);
        return;
    }
    NavMeshAgent* agent = _pathAgent.Get();
    // Replaces the true that AIFunction has just set: the activist shows running only while the
    // agent really moves, not while it waits for a path.
    SetBool("Run", agent && math::Magnitude(agent->velocity()) > 0.1f);
    // The rigid body supplies the movement; root motion would add the clip's own on top.
    if (Animator* a = activistAnimator.Get()) a->applyRootMotion = false;
    if (!bIsRunning || escapeTargets.empty()) return;
    // An escape point is chosen once per run and kept until arrival, even if the player moves
    // meanwhile. Choosing again each frame could make the activist swing between points.
    if (!currentEscapeTarget) {
        if (GameObject* best = GetBestEscapeTarget()) {
            currentEscapeTarget.Reset(best);
            if (agent) agent->SetDestination(best->transform().position());
        }
    }
    // While a path is pending, the remaining distance may not yet describe the new destination, so
    // testing it then could end the run at once. After arrival, a player still in range starts a
    // new run with a new choice.
    if (currentEscapeTarget && agent && !agent->pathPending() && agent->remainingDistance() <= kArrivedDistance) {
        bIsRunning = false;
        currentEscapeTarget.Reset();
    }
}

// Score = 0.7 x (angle between "toward the player" and "toward the point") /
// 180 + 0.3 x (distance / farthest distance): away from the player first,
// far second. A later point must score strictly higher to win.
GameObject* ActivistCharacterControllerManager::GetBestEscapeTarget() const {
    const GameObject* player = GetCurrentTargetObject();
    if (!player) return nullptr;
    const Vector3 here = transform().position();
    const Vector3 u = Direction(here, player->transform().position());
    // The farthest distance is needed before any point can be scored, hence the separate pass. It
    // keeps the distance share between 0 and 1.
    float farthest = 0;
    for (const auto& h : escapeTargets)
        if (const GameObject* p = h.Get())
            farthest = std::max(farthest, math::Distance(here, p->transform().position()));

    GameObject* best = nullptr;
    // Starting below every possible score lets the first live point win even when it scores 0.
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const auto& h : escapeTargets) {
        GameObject* p = h.Get();
        if (!p) continue;
        const Vector3 to = p->transform().position();
        const Vector3 v = Direction(here, to);
        // With the activist standing on the player or on the point there is no direction to
        // compare. The angle then counts as 0 and only the distance share is left.
        const bool zero = math::Dot(u, u) == 0 || math::Dot(v, v) == 0;
        const float a = zero ? 0 : math::Angle(u, v);
        const float r = farthest > 0 ? math::Distance(here, to) / farthest : 0;
        // Example with the farthest point at 20: a point directly away from the player (180
        // degrees) at 10 scores 0.7 + 0.15 = 0.85, while one to the side (90 degrees) at 20 scores
        // 0.35 + 0.3 = 0.65. The nearer point wins.
        const float score = 0.7f * a / 180.0f + 0.3f * r;
        if (score > bestScore) {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

// The factor is the share of the remaining turn made this frame: at 0.02 s per frame, 5 x 0.02 =
// 0.1, a tenth. The turn is quick at first and eases out.
void ActivistCharacterControllerManager::TargetPlayerFunction() {
    if (const GameObject* target = GetCurrentTarget())
        TargetFunction(target->transform().position(), 5 * world().time().deltaTime());
}

void ActivistCharacterControllerManager::TargetFunction(const Vector3& point, float factor) {
    Vector3 dir = point - transform().position();
    // Height is dropped so that the activist stays upright. A target straight above or below then
    // leaves no direction to look along, and the rotation is kept.
    dir.y = 0;
    if (math::Dot(dir, dir) < 9.9999994e-11f) return;
    transform().SetRotation(math::Slerp(transform().rotation(), math::LookRotation(dir, math::Up()), factor));
}

void ActivistCharacterControllerManager::FixedUpdate() {
    Rigidbody* body = rb.Get();
    NavMeshAgent* agent = _pathAgent.Get();
    if (!body) return;
    // Without a path the velocity is cleared at every step, so a push from a contact does not send
    // the activist sliding.
    if (!agent || !agent->isActiveAndEnabled() || !agent->hasPath()) {
        body->SetVelocity(Vector3{0});
        return;
    }
    const float step = world().time().fixedDeltaTime();
    // The agent's simulated position runs ahead of the body, and the offset is how far the body
    // lags behind. Under 0.1 it has caught up, so it stops and turns to the player; otherwise it
    // follows.
    const Vector3 offset = agent->nextPosition() - transform().position();
    if (math::Magnitude(offset) < 0.1f) {
        body->SetVelocity(Vector3{0});
        body->SetAngularVelocity(Vector3{0});
        if (const GameObject* target = GetCurrentTargetObject()) {
            Vector3 flat = target->transform().position() - transform().position();
            flat.y = 0;
            // Compares a squared length: 0.01 means 0.1 units on the ground. Closer than that, the
            // direction is too unsteady to turn by.
            if (math::Dot(flat, flat) > 0.01f)
                transform().SetRotation(
                    math::Slerp(transform().rotation(), math::LookRotation(flat, math::Up()), 5 * step));
        }
        return;
    }
    // The offset is at least 0.1 long here, so this is a unit vector and the speed is the same
    // whether the body lags by 0.5 or by 2. Its height is kept, so the body climbs and tilts with
    // the path.
    const Vector3 dir = math::Normalize(offset);
    body->SetVelocity(dir * agent->speed);
    if (math::Dot(dir, dir) > 0.001f)
        transform().SetRotation(math::Slerp(transform().rotation(), math::LookRotation(dir, math::Up()), 10 * step));
}

void ActivistCharacterControllerManager::ThrowObjectAnimEventFunction() {
    GameObject* hand = enemyHandRig.Get();
    if (!hand || (!bStoneActive && !bMolotovActive && !bFireworkActive)) return;
    const GameObject* target = GetCurrentTargetObject();
    if (!target) {
        Log::Warning(kNoTargetWarning);
        return;
    }
    // If several flags are set, stone goes before molotov and molotov before firework.
    const TemplateRef& chosen = bStoneActive ? stonePrefab : bMolotovActive ? molotovPrefab : fireworkPrefab;
    if (chosen.Empty()) return;
    const Vector3 from = hand->transform().position();
    GameObject* thrown = world().Instantiate(chosen, from, hand->transform().rotation());
    if (!thrown) return;
    if (Rigidbody* body = thrown->GetComponent<Rigidbody>()) {
        const Vector3 w = Direction(from, target->transform().position());
        if (bFireworkActive) {
            // Without gravity the firework flies straight at the target's position at launch and
            // does not follow it. The rotation is skipped when hand and target coincide, as there
            // is no direction.
            body->useGravity = false;
            body->SetVelocity(w * fireworkSpeed);
            if (math::Dot(w, w) > 0) thrown->transform().SetRotation(math::LookRotation(w, math::Up()));
        } else {
            // The upward part is fixed, so the target's height does not raise the throw. With
            // throwForce 10 and throwUpForce 4, a level target along z gives (0, 4, 10); a higher
            // one with direction (0, 0.6, 0.8) gives (0, 4, 8), a shorter throw.
            body->AddForce(Vector3{w.x * throwForce, throwUpForce, w.z * throwForce}, ForceMode::Impulse);
        }
    }
    // Outside the rigid body check, so an object without a body is removed as well.
    v1::V1DelayedDestroy::Schedule(*thrown, kThrownLifeSeconds);
}

}  // namespace cordon::game
