// 100 agents walking between goals on a 60 x 60 map with pillars: the
// platform's agents (a whole World frame) against the same steering written
// straight on Detour. Both sides step in every iteration, one frame each,
// each timed on its own, so load from elsewhere falls on both alike; the
// "ratio" counter is platform / raw over the run (per repetition with
// --benchmark_repetitions, and so in its mean and median).
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace cordon {
namespace {

constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f, kAccel = 8.0f;

// Built on the first call and then shared: both sides, and each later run of the benchmark in the
// process, walk the same mesh, so baking it is paid once and can't differ between them.
std::shared_ptr<NavMeshData> MapData() {
    static std::shared_ptr<NavMeshData> data = [] {
        std::vector<NavMeshBuildSource> src;
        src.push_back(NavMeshBuildSource::Box({0, -0.1f, 0}, {60, 0.2f, 60}));
        // Six values each way give 36 pillars, centred at -20, -10, 0, 10, 20 and 30. Each is 2 m
        // wide and stands on the floor, whose top is at y = 0; those at 30 straddle the map's
        // edge.
        for (int x = -25; x <= 25; x += 10)
            for (int z = -25; z <= 25; z += 10)
                src.push_back(NavMeshBuildSource::Box({x + 5.0f, 1, z + 5.0f}, {2, 2, 2}, math::Identity(),
                                                      NavArea::NotWalkable));
        NavMeshBuildSettings s;
        s.cellSize = 0.25f;
        return BuildNavMeshData(s, src, "bench map");
    }();
    return data;
}

// Depends on nothing but agent and n, so both sides get the same goals in the same order. Each
// axis takes its own base-5000 digit of the hash and lands in [-27, 27), 3 m inside the edge.
// Agent 0 with n = 0 hashes to 0 and gets (-27, -27), which is also its start, so it soon asks for
// a second goal. A goal may fall on a pillar.
Vector3 Goal(int agent, int n) {
    // A fixed, scattered sequence of goals per agent.
    const unsigned h = static_cast<unsigned>(agent * 7919 + n * 104729) * 2654435761u;
    return {static_cast<float>(h % 5000) / 5000.0f * 54 - 27, 0,
            static_cast<float>((h / 5000) % 5000) / 5000.0f * 54 - 27};
}
// Ten by ten grid, 6 m apart: agent 37 starts at x = -27 + 7 * 6 = 15, z = -27 + 3 * 6 = -9. The
// row comes from agent / 10, so more than 100 agents would run off the map.
Vector3 Start(int agent) { return {-27 + (agent % 10) * 6.0f, 0, -27 + (agent / 10) * 6.0f}; }

// The platform side: NavMeshAgents in a World, a whole frame each step.
struct PlatformSide {
    World world;
    std::vector<NavMeshAgent*> agents;
    // Index of the next goal for each agent, which is also the number of goals handed out so far,
    // the first included.
    std::vector<int> next = std::vector<int>(kAgents, 0);

    PlatformSide() {
        world.System<NavSystem>().AddNavMeshData(MapData());
        for (int i = 0; i < kAgents; ++i) {
            GameObject* o = world.CreateObject("Agent");
            o->transform().SetPosition(Start(i));
            auto* a = o->AddComponent<NavMeshAgent>();
            a->speed = kSpeed;
            a->acceleration = kAccel;
            a->SetDestination(Goal(i, next[i]++));
            agents.push_back(a);
        }
    }
    // An agent gets a new goal once it is within 0.2 m of the old one, the same threshold as
    // RawSide::Frame. While a path is pending the distance isn't consulted, so no goal is skipped
    // before its path exists.
    void Frame() {
        world.Step(kDt);
        for (int i = 0; i < kAgents; ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 0.2f)
                agents[i]->SetDestination(Goal(i, next[i]++));
    }
};

// The same steering as NavMeshAgent, without the component layer.
struct RawAgent {
    dtPathCorridor corridor;
    Vector3 pos, vel{0};
    float remaining = 1e9f;
};

struct RawSide {
    World world;  // only for its navigation mesh and query
    // Initialised from world, so it must stay declared after it.
    NavSystem& nav = world.System<NavSystem>();
    dtNavMeshQuery* q = nullptr;
    const dtQueryFilter* f = nullptr;
    std::vector<std::unique_ptr<RawAgent>> agents;
    std::vector<int> next = std::vector<int>(kAgents, 0);
    // Scratch for Plan, shared by all agents: setCorridor copies the polygons into the agent's own
    // corridor, which is given the same capacity of 256.
    dtPolyRef path[256];

    RawSide() {
        nav.AddNavMeshData(MapData());
        q = nav.Query();
        f = &nav.Filter();
        for (int i = 0; i < kAgents; ++i) {
            auto a = std::make_unique<RawAgent>();
            a->corridor.init(256);
            Vector3 p;
            const dtPolyRef ref = nav.FindNearest(Start(i), p);
            // The corridor needs a first polygon before Plan, which searches from getFirstPoly.
            a->corridor.reset(ref, &p.x);
            a->pos = p;
            Plan(*a, Goal(i, next[i]++));
            agents.push_back(std::move(a));
        }
    }
    void Plan(RawAgent& a, const Vector3& goal) {
        Vector3 end, g;
        bool partial;
        const dtPolyRef goalRef = nav.FindNearest(goal, g);
        const int n = nav.PlanPath(a.corridor.getFirstPoly(), a.pos, goalRef, g, path, 256, end, partial);
        // The corridor's target is the end that PlanPath hands back, not the snapped goal g.
        a.corridor.setCorridor(&end.x, path, n);
    }
    void Steer(RawAgent& a) {
        float cv[8 * 3];
        unsigned char cf[8];
        dtPolyRef cp[8];
        const int n = a.corridor.findCorners(cv, cf, cp, 8, q, f);
        float dist = 0;
        Vector3 prev = a.pos;
        for (int c = 0; c < n; ++c) {
            const Vector3 cvv{cv[c * 3], cv[c * 3 + 1], cv[c * 3 + 2]};
            dist += math::Distance(prev, cvv);
            prev = cvv;
        }
        // Length of the line through the next corners, eight at most, measured before this frame's
        // move.
        a.remaining = dist;
        Vector3 desired{0};
        if (n > 0 && dist > 0.01f) {
            Vector3 dir{cv[0] - a.pos.x, 0, cv[2] - a.pos.z};
            // Full speed until braking must begin: sqrt(2 * 8 * dist) falls below 3.5 at about
            // 0.77 m from the end, and at 0.25 m allows 2 m/s. The last term keeps one frame from
            // overshooting.
            desired = math::Normalize(dir) * std::min({kSpeed, std::sqrt(2 * kAccel * dist), dist / kDt});
        }
        a.vel = math::MoveTowards(a.vel, desired, kAccel * kDt);
        const Vector3 want = a.pos + a.vel * kDt;
        // The corridor constrains the move to the mesh, so the position is read back from it
        // rather than taken from want.
        if (a.corridor.movePosition(&want.x, q, f)) {
            const float* p = a.corridor.getPos();
            a.pos = {p[0], p[1], p[2]};
        }
        benchmark::DoNotOptimize(a.pos);
    }
    void Frame() {
        for (auto& a : agents) Steer(*a);
        for (int i = 0; i < kAgents; ++i)
            if (agents[i]->remaining < 0.2f) {
                Plan(*agents[i], Goal(i, next[i]++));
                // Holds off another arrival until Steer has measured the new path.
                agents[i]->remaining = 1e9f;
            }
    }
};

// Starts at 100, one first goal per agent. If the two sides' totals drift apart, they walked
// different routes and the ratio compares unequal work.
int Goals(const std::vector<int>& next) {
    int goals = 0;
    for (int n : next) goals += n;
    return goals;
}

void BM_PlatformVsRawDetour(benchmark::State& state) {
    PlatformSide platform;
    RawSide raw;
    using Clock = std::chrono::steady_clock;
    double platformSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        // t1 ends one side's stretch and starts the other's, so nothing falls between them.
        const auto t0 = Clock::now();
        platform.Frame();
        const auto t1 = Clock::now();
        raw.Frame();
        const auto t2 = Clock::now();
        platformSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = rawSeconds > 0 ? platformSeconds / rawSeconds : 0;  // target at most 1.10
    state.counters["platform_us"] = platformSeconds * 1e6 / frames;
    state.counters["raw_us"] = rawSeconds * 1e6 / frames;
    state.counters["goals_platform"] = Goals(platform.next);
    state.counters["goals_raw"] = Goals(raw.next);
}
BENCHMARK(BM_PlatformVsRawDetour)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
