#include "platform/nav/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cordon {

namespace {

// Sizes both the corridor and the local array in PlanPath, so a planned path fits the corridor.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 8;
constexpr int kValidLookAhead = 16;
constexpr float kArriveEpsilon = 0.01f;  // Detour drops corners closer than this
constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// What every agent's frame reads and writes comes first (the corridor, the
// flags, the motion and the turn); what a new destination or a plan needs
// lies after it. A crowd's frame walks all of its agents, and keeping the
// walked part in few cache lines keeps it in the first-level cache.
struct alignas(64) NavMeshAgent::State {
    dtPathCorridor corridor;
    bool placed = false;
    bool hasPath = false;
    bool pending = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 position{0};
    Vector3 velocity{0};
    Vector3 desired{0};
    Vector3 steering{0};
    float remaining = kInf;
    uint64_t writtenVersion = ~uint64_t{0};
    // Cosine and sine of half of the last frame's largest turn, kept while
    // the turn stays the same (a quaternion's dot with another is that
    // cosine; the pair is the step's own quaternion about +Y).
    float turnDegrees = -1;
    float turnHalfCos = 2;
    float turnHalfSin = 0;

    dtPolyRef requestRef = 0;
    Vector3 requestPos{0};
    Vector3 destination{0};
    // The last destination looked up on the mesh and what was found: a game
    // that sets the same destination every step looks it up once.
    Vector3 lookedUp{0};
    Vector3 lookedUpExtents{0};
    Vector3 found{0};
    dtPolyRef foundRef = 0;
    uint64_t lookedUpMesh = ~uint64_t{0};
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) { state_->corridor.init(kMaxPath); }

// system_ is null after OnDisable or DetachFromSystem, so a system that has already let go of the
// agent is not called again.
NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

void NavMeshAgent::Describe(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("autoBraking", autoBraking);
    v.Field("updatePosition", updatePosition);
    v.Field("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
    system_ = &world().System<NavSystem>();
    system_->Register(this);
    // The result may be ignored: with no mesh nearby the agent stays unplaced, and Simulate and
    // SetDestination try again.
    Place(*system_, transform().position());
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    ClearPath();
    state_->placed = false;
    state_->velocity = state_->desired = Vector3{0};
}

// Snaps p to the nearest mesh point and shrinks the corridor to that single polygon. The path
// flags are left alone, so a caller that abandons a path must clear them itself.
bool NavMeshAgent::Place(NavSystem& nav, const Vector3& p) {
    State& s = *state_;
    Vector3 nearest;
    const dtPolyRef ref = nav.FindNearest(p, nearest);
    if (!ref) {
        s.placed = false;
        return false;
    }
    s.corridor.reset(ref, &nearest.x);
    s.position = nearest;
    s.placed = true;
    return true;
}

void NavMeshAgent::ClearPath() {
    State& s = *state_;
    s.hasPath = s.pending = false;
    s.requestRef = 0;
    s.remaining = kInf;
    s.status = NavMeshPathStatus::PathInvalid;
    s.desired = Vector3{0};
    // Cutting the corridor back to the current polygon makes its target the agent's own position,
    // so nothing of the old path remains.
    if (s.placed) s.corridor.reset(s.corridor.getFirstPoly(), &s.position.x);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    State& s = *state_;
    if (!system_ || !isActiveAndEnabled()) return false;
    if (!s.placed && !Place(*system_, transform().position())) return false;
    if (target != s.lookedUp || system_->searchExtents != s.lookedUpExtents ||
        system_->MeshVersion() != s.lookedUpMesh) {
        s.foundRef = system_->FindNearest(target, s.found);
        s.lookedUp = target;
        s.lookedUpExtents = system_->searchExtents;
        s.lookedUpMesh = system_->MeshVersion();
    }
    const dtPolyRef ref = s.foundRef;
    if (!ref) return false;
    const Vector3 p = s.found;
    s.destination = p;
    if (ref == s.requestRef && (s.hasPath || s.pending)) {
        s.requestPos = p;
        // A complete path ends in the destination's polygon: slide its end.
        if (s.hasPath && !s.pending && s.status == NavMeshPathStatus::PathComplete &&
            !s.corridor.moveTargetPosition(&p.x, system_->Query(), &system_->Filter()))
            s.pending = true;
        return true;
    }
    s.requestRef = ref;
    s.requestPos = p;
    s.pending = true;
    if (!s.hasPath) s.remaining = kInf;
    return true;
}

Vector3 NavMeshAgent::destination() const { return state_->destination; }

void NavMeshAgent::ResetPath() { ClearPath(); }

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_ || !isActiveAndEnabled()) return false;
    if (!Place(*system_, position)) return false;
    // Must follow Place, so that the corridor is reset at the new position and not at the old one.
    ClearPath();
    state_->velocity = Vector3{0};
    if (updatePosition) {
        transform().SetPosition(state_->position);
        // Without this the next Simulate would take our own write for a move by other code.
        state_->writtenVersion = transform().Version();
    }
    return true;
}

bool NavMeshAgent::hasPath() const { return state_->hasPath; }
bool NavMeshAgent::pathPending() const { return state_->pending; }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return state_->status; }
float NavMeshAgent::remainingDistance() const { return state_->hasPath ? state_->remaining : kInf; }
Vector3 NavMeshAgent::desiredVelocity() const { return state_->desired; }
Vector3 NavMeshAgent::velocity() const { return state_->velocity; }
Vector3 NavMeshAgent::steeringTarget() const { return state_->hasPath ? state_->steering : state_->position; }
Vector3 NavMeshAgent::nextPosition() const { return state_->placed ? state_->position : transform().position(); }
bool NavMeshAgent::isOnNavMesh() const { return state_->placed && system_ != nullptr; }

void NavMeshAgent::SetNextPosition(const Vector3& p) {
    State& s = *state_;
    if (!system_ || !s.placed) return;
    // Detour stops the move at walls, so the position is read back from the corridor and not taken
    // from p.
    if (s.corridor.movePosition(&p.x, system_->Query(), &system_->Filter())) s.position = V(s.corridor.getPos());
}

// Two cases need work: the polygon under the agent is gone, or the ground holds but one of the
// next polygons of the path does not. Otherwise the path is kept.
void NavMeshAgent::OnMeshChanged() {
    State& s = *state_;
    if (!system_ || !s.placed) return;
    if (!system_->Query()->isValidPolyRef(s.corridor.getFirstPoly(), &system_->Filter())) {
        // Our ground went away: look for other ground under us, and plan again.
        const bool wanted = s.hasPath || s.pending;
        const Vector3 dest = s.destination;
        s.hasPath = s.pending = false;
        s.requestRef = 0;
        s.remaining = kInf;
        s.status = NavMeshPathStatus::PathInvalid;
        if (Place(*system_, s.position) && wanted) SetDestination(dest);
    } else if (s.hasPath && !s.corridor.isValid(kValidLookAhead, system_->Query(), &system_->Filter())) {
        // Must be cleared before SetDestination: with the goal in the same polygon and hasPath
        // still set, that call would only slide the end of the broken path and not queue a new
        // plan.
        s.hasPath = false;
        s.remaining = kInf;
        SetDestination(s.destination);
    }
}

void NavMeshAgent::PlanPath(NavSystem& nav) {
    State& s = *state_;
    dtNavMeshQuery* q = nav.Query();
    s.pending = false;
    // The mesh may have changed between the request and this update, so a stale goal polygon is
    // looked up again from the stored point.
    if (!q->isValidPolyRef(s.requestRef, &nav.Filter())) {
        s.requestRef = nav.FindNearest(s.requestPos, s.requestPos);
        if (!s.requestRef) {
            ClearPath();
            return;
        }
    }
    dtPolyRef path[kMaxPath];
    Vector3 end;
    bool partial = false;
    const int n =
        nav.PlanPath(s.corridor.getFirstPoly(), s.position, s.requestRef, s.requestPos, path, kMaxPath, end, partial);
    if (n == 0) {
        ClearPath();
        return;
    }
    // For a partial path, end is the reachable point that planning returned, so the corridor
    // finishes there and not at the requested point.
    s.corridor.setCorridor(&end.x, path, n);
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavMeshAgent::Steer(NavSystem& nav, float dt) {
    State& s = *state_;
    s.desired = Vector3{0};
    float brakeCap = std::numeric_limits<float>::max();
    if (s.hasPath) {
        float cv[kMaxCorners * 3];
        unsigned char cf[kMaxCorners];
        dtPolyRef cp[kMaxCorners];
        const int n = s.corridor.findCorners(cv, cf, cp, kMaxCorners, nav.Query(), &nav.Filter());
        float dist = 0;
        Vector3 prev = s.position;
        for (int i = 0; i < n; ++i) {
            dist += math::Distance(prev, V(&cv[i * 3]));
            prev = V(&cv[i * 3]);
        }
        // More corners than we looked at: the straight line from the last one
        // is a lower bound for the rest.
        if (n == kMaxCorners && !(cf[n - 1] & DT_STRAIGHTPATH_END))
            dist += math::Distance(prev, V(s.corridor.getTarget()));
        s.remaining = dist;
        s.steering = n > 0 ? V(cv) : V(s.corridor.getTarget());

        const float left = dist - stoppingDistance;
        if (!isStopped_ && left > kArriveEpsilon && dist > kArriveEpsilon) {
            Vector3 dir = s.steering - s.position;
            dir.y = 0;
            dir = math::Normalize(dir);
            float v = speed;
            if (autoBraking) {
                // The speed from which `acceleration` stops us exactly at the end.
                brakeCap = std::sqrt(2.0f * std::max(acceleration, 0.0f) * left);
                if (dt > 0) brakeCap = std::min(brakeCap, left / dt);
                v = std::min(v, brakeCap);
            }
            s.desired = dir * std::max(v, 0.0f);
        } else if (autoBraking && !isStopped_) {
            brakeCap = 0;
        }
    }
    if (dt <= 0) return;
    s.velocity = math::MoveTowards(s.velocity, s.desired, std::max(acceleration, 0.0f) * dt);
    // Following the braking curve itself decelerates at `acceleration`; letting
    // the velocity lag behind it by a step would overshoot the end.
    float vmag = glm::length(s.velocity);
    if (vmag > brakeCap) {
        s.velocity *= brakeCap / vmag;
        vmag = glm::length(s.velocity);
    }
    if (vmag < 1e-4f) s.velocity = Vector3{0};
    if (s.velocity != Vector3{0}) {
        const Vector3 want = s.position + s.velocity * dt;
        if (s.corridor.movePosition(&want.x, nav.Query(), &nav.Filter())) s.position = V(s.corridor.getPos());
    }
}

namespace {
// The heading about +Y that the velocity points along, built from the
// half-angle identities rather than atan2, cos and sin.
Quaternion HeadingOf(const Vector3& velocity) {
    const float flat = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const float c = velocity.z / flat;  // cosine of the heading
    return Quaternion(std::sqrt(std::max(0.0f, 0.5f * (1 + c))), 0,
                      std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1 - c))), velocity.x), 0);
}
}  // namespace

// `now` turned toward `want` by at most `turn` degrees (whose half-angle
// cosine and sine `s` holds). This runs for every turning agent every frame:
// a heading within reach is taken as it is, and a turn about +Y alone, the
// only kind agents make, is stepped by a product with the cached step
// instead of an arc cosine and a slerp.
Quaternion NavMeshAgent::TurnToward(const Quaternion& now, const Quaternion& want, float dot, float turn) {
    State& s = *state_;
    if (turn != s.turnDegrees) {
        s.turnDegrees = turn;
        // No turn at all for a negative speed, any turn from 360 up.
        const float half = turn * math::kDeg2Rad * 0.5f;
        s.turnHalfCos = turn <= 0 ? 2 : turn >= 360 ? -1 : std::cos(half);
        s.turnHalfSin = std::sin(half);
    }
    if (dot >= s.turnHalfCos) return want;
    if (turn <= 0 || now.x != 0 || now.z != 0) return math::RotateTowards(now, want, turn);
    // The short way round: the sign of the turn from now to want about +Y.
    const float ry = want.y * now.w - want.w * now.y;
    const float rw = want.w * now.w + want.y * now.y;
    const float step = (ry >= 0) == (rw >= 0) ? s.turnHalfSin : -s.turnHalfSin;
    return Quaternion(s.turnHalfCos * now.w - step * now.y, 0, s.turnHalfCos * now.y + step * now.w, 0);
}

void NavMeshAgent::WriteTransform(float dt) {
    State& s = *state_;
    Transform& t = transform();
    if (updatePosition) {
        t.SetPosition(s.position);
        s.writtenVersion = t.Version();
    }
    // Walking straight needs no write at all.
    if (updateRotation && dt > 0 && s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z > 1e-4f) {
        const Quaternion want = HeadingOf(s.velocity);
        const Quaternion now = t.rotation();
        const float dot = std::abs(glm::dot(now, want));
        if (dot < 1 - 1e-6f) {
            t.SetRotation(TurnToward(now, want, dot, angularSpeed * dt));
            if (updatePosition) s.writtenVersion = t.Version();
        }
    }
}

void NavMeshAgent::Prefetch() const {
    const State* s = state_.get();
    __builtin_prefetch(s);
    __builtin_prefetch(reinterpret_cast<const char*>(s) + 64);
    __builtin_prefetch(&transform());
}

// The order matters: place the agent, follow outside moves, then plan, so that the path starts
// where the agent is now. Steering comes next and the transform is written last.
void NavMeshAgent::Simulate(NavSystem& nav, float dt) {
    State& s = *state_;
    if (!nav.HasMesh()) {
        // Dropping the placement makes the agent start from its transform once a mesh is there
        // again.
        s.placed = false;
        return;
    }
    if (!s.placed && !Place(nav, transform().position())) return;
    // Code moved the transform since we wrote it: follow along the surface.
    if (updatePosition && transform().Version() != s.writtenVersion) SetNextPosition(transform().position());
    if (s.pending) PlanPath(nav);
    Steer(nav, dt);
    WriteTransform(dt);
}

}  // namespace cordon
