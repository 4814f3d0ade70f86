// 100 agents walking between goals on a 60 x 60 map with pillars: the
// platform's agents (a whole World frame) against the same steering written
// straight on Detour, in one run; prints platform / raw.
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstdio>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace cordon {
namespace {

// Two benchmarks walk the same agents over one shared nav mesh, one through World and its
// components, the other through Detour corridors steered by hand. Both take starts from Start and
// goals from Goal, so the two sides get the same work. An iteration is one frame: move the agents,
// then give a new goal to those with less than 0.2 m left. RatioReporter keeps each benchmark's
// CPU time by name, and main divides the two after the runs.
constexpr int kAgents = 100;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 3.5f, kAccel = 8.0f;

// Built on the first call and then shared, always outside the timed loops. The floor's top lies at
// y = 0 and spans -30 to 30; the 36 pillars are centred at -20, -10 and so on to 30 on both axes.
std::shared_ptr<NavMeshData> MapData() {
    static std::shared_ptr<NavMeshData> data = [] {
        std::vector<NavMeshBuildSource> src;
        src.push_back(NavMeshBuildSource::Box({0, -0.1f, 0}, {60, 0.2f, 60}));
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

// The hash gives x from its remainder by 5000 and z from the next such digit, each scaled to -27
// up to just under 27, so goals keep 3 m from the map's edge. Agent 0 with n = 0 hashes to 0 and
// gets (-27, 0, -27), its own start.
Vector3 Goal(int agent, int n) {
    // A fixed, scattered sequence of goals per agent.
    const unsigned h = static_cast<unsigned>(agent * 7919 + n * 104729) * 2654435761u;
    return {static_cast<float>(h % 5000) / 5000.0f * 54 - 27, 0, static_cast<float>((h / 5000) % 5000) / 5000.0f * 54 - 27};
}
// Rows of ten, 6 m apart: agent 23 starts at x = -9, z = -15, and agent 99 at (27, 0, 27).
Vector3 Start(int agent) { return {-27 + (agent % 10) * 6.0f, 0, -27 + (agent / 10) * 6.0f}; }

void BM_PlatformAgents(benchmark::State& state) {
    World world;
    NavSystem& nav = world.System<NavSystem>();
    nav.AddNavMeshData(MapData());
    std::vector<NavMeshAgent*> agents;
    // How many goals each agent has been given, which is also the n of its next one; the sum
    // becomes the "goals" counter.
    std::vector<int> next(kAgents, 0);
    for (int i = 0; i < kAgents; ++i) {
        GameObject* o = world.CreateObject("Agent");
        o->transform().SetPosition(Start(i));
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = kSpeed;
        a->acceleration = kAccel;
        a->SetDestination(Goal(i, next[i]++));
        agents.push_back(a);
    }
    for (auto _ : state) {
        world.Step(kDt);
        // An agent with a pending path is passed over, so its goal is not replaced before the path
        // is found.
        for (int i = 0; i < kAgents; ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 0.2f)
                agents[i]->SetDestination(Goal(i, next[i]++));
    }
    int goals = 0;
    for (int n : next) goals += n;
    state.counters["goals"] = goals;
}

// The same steering as NavMeshAgent, without the component layer.
struct RawAgent {
    dtPathCorridor corridor;
    Vector3 pos, vel{0};
    // Path length left at the last steering; the huge start value keeps an agent from counting as
    // arrived before it is measured.
    float remaining = 1e9f;
};

void BM_RawDetour(benchmark::State& state) {
    World world;
    NavSystem& nav = world.System<NavSystem>();
    nav.AddNavMeshData(MapData());
    dtNavMeshQuery* q = nav.Query();
    const dtQueryFilter* f = &nav.Filter();
    std::vector<std::unique_ptr<RawAgent>> agents;
    std::vector<int> next(kAgents, 0);
    dtPolyRef path[256];
    // Plans from where the corridor stands now, so the corridor must have been reset onto a
    // polygon first. The path buffer is shared by all agents, which works because setCorridor
    // copies it; its 256 entries match the corridors' capacity.
    auto plan = [&](RawAgent& a, const Vector3& goal) {
        Vector3 end;
        bool partial;
        Vector3 g;
        const dtPolyRef goalRef = nav.FindNearest(goal, g);
        const int n = nav.PlanPath(a.corridor.getFirstPoly(), a.pos, goalRef, g, path, 256, end, partial);
        a.corridor.setCorridor(&end.x, path, n);
    };
    for (int i = 0; i < kAgents; ++i) {
        auto a = std::make_unique<RawAgent>();
        a->corridor.init(256);
        Vector3 p;
        const dtPolyRef ref = nav.FindNearest(Start(i), p);
        a->corridor.reset(ref, &p.x);
        a->pos = p;
        plan(*a, Goal(i, next[i]++));
        agents.push_back(std::move(a));
    }
    float cv[8 * 3];
    unsigned char cf[8];
    dtPolyRef cp[8];
    for (auto _ : state) {
        for (int i = 0; i < kAgents; ++i) {
            RawAgent& a = *agents[i];
            const int n = a.corridor.findCorners(cv, cf, cp, 8, q, f);
            // Length from the agent through the corners found, at most eight of them.
            float dist = 0;
            Vector3 prev = a.pos;
            for (int c = 0; c < n; ++c) {
                const Vector3 cvv{cv[c * 3], cv[c * 3 + 1], cv[c * 3 + 2]};
                dist += math::Distance(prev, cvv);
                prev = cvv;
            }
            a.remaining = dist;
            Vector3 desired{0};
            if (n > 0 && dist > 0.01f) {
                Vector3 dir{cv[0] - a.pos.x, 0, cv[2] - a.pos.z};
                // Heads for the first corner at the lowest of three speeds; the square root is the
                // speed from which kAccel can still stop within dist. Braking so begins at about
                // 0.77 m (3.5 squared over 16), and at 0.5 m the limit is 2.83 m/s.
                desired = math::Normalize(dir) * std::min({kSpeed, std::sqrt(2 * kAccel * dist), dist / kDt});
            }
            // Velocity changes by at most 8/60, about 0.13 m/s, a frame, so reaching full speed
            // from rest takes 27 frames.
            a.vel = math::MoveTowards(a.vel, desired, kAccel * kDt);
            const Vector3 want = a.pos + a.vel * kDt;
            // The corridor holds the move to the nav mesh, so the position is read back from it,
            // not taken from want.
            if (a.corridor.movePosition(&want.x, q, f)) {
                const float* p = a.corridor.getPos();
                a.pos = {p[0], p[1], p[2]};
            }
            benchmark::DoNotOptimize(a.pos);
        }
        for (int i = 0; i < kAgents; ++i)
            if (agents[i]->remaining < 0.2f) {
                plan(*agents[i], Goal(i, next[i]++));
                agents[i]->remaining = 1e9f;
            }
    }
    int goals = 0;
    for (int n : next) goals += n;
    state.counters["goals"] = goals;
}

BENCHMARK(BM_PlatformAgents)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RawDetour)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Names carry their options ("BM_RawDetour/min_time:1.000"); key by the stem.
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            // Time per iteration in the benchmark's own unit; both use microseconds, so the
            // quotient needs no conversion.
            cpu[name.substr(0, name.find('/'))] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
};

}  // namespace
}  // namespace cordon

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    cordon::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& c = reporter.cpu;
    auto p = c.find("BM_PlatformAgents"), r = c.find("BM_RawDetour");
    // A filter on the command line can leave either benchmark out; then no ratio is printed.
    if (p != c.end() && r != c.end() && r->second > 0)
        std::printf("platform / raw Detour per frame of %d agents: %.2fx (target at most 1.2x)\n", cordon::kAgents,
                    p->second / r->second);
    return 0;
}
