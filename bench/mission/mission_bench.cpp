// The largest mission as shipped (Mission05: 32 activists of the three
// kinds, 10 fires, the city's baked streets) stepped by one fixed step of
// 0.02 s, a frame that runs exactly one physics step: every system of the
// mission, from the activists' choices and movement to physics, navigation,
// animators and the HUD.
//
// BM_MissionFixedStep: the scene as shipped (target under 1 ms on one core).
// BM_MissionStepPerActivist/N: the same city with N activists (the level's
// first N, then more on random street points in the open, at least 3 m
// from any other and out of throwing range of the officer, with the level's
// escape points); "per_activist" is the step's cost above the same scene
// with no activist, divided by N, each taken from the quietest stretch of
// its run (target at most 10 us, flat from 30 to 300).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/boot/GameBoot.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon {
namespace {

constexpr float kStep = 0.02f;  // the project's fixed step
constexpr float kSpacing = 3;   // metres at least between two added activists
constexpr float kClearOfOfficer = 20;  // metres; activists throw at him from 15 m
constexpr float kSkyHeight = 40;       // metres above the streets, over every roof
constexpr float kGroundTolerance = 0.3f;
constexpr float kFigureRadius = 0.4f;  // an activist's capsule and a little room
constexpr float kFigureHeight = 1.8f;

struct Mission {
    std::unique_ptr<World> world;
    std::filesystem::path prefs;

    explicit Mission(int activists = -1) {
        Log::SetSink([](LogLevel, std::string_view) {});
        game::RegisterAllComponents();
        const auto dataDir = DataDirectory();
        auto project = game::LoadProject(dataDir);
        world = std::make_unique<World>(MakeWorldConfig(project.settings));
        game::InstallSystems(*world, dataDir, project.settings);
        prefs = std::filesystem::temp_directory_path() / "cordon-bench-mission";
        std::filesystem::remove_all(prefs);
        world->System<PrefsService>().UseFolder(prefs);
        world->System<SceneManager>().LoadSceneNow("Mission05");
        world->StepFrames(2, kStep);
        if (activists >= 0) SetActivists(activists);
        world->StepSeconds(1, kStep);  // runs under way, throws in the air
    }
    ~Mission() {
        world.reset();
        std::filesystem::remove_all(prefs);
    }

    bool OnOpenStreet(const Vector3& at) {
        RaycastHit down;
        if (!Raycast(*world, at + Vector3{0, kSkyHeight, 0}, {0, -1, 0}, kSkyHeight + 1, &down) ||
            std::abs(down.point.y - at.y) > kGroundTolerance)
            return false;
        const auto feet = OverlapSphere(*world, at + Vector3{0, kFigureRadius + kGroundTolerance, 0}, kFigureRadius, false);
        const auto head = OverlapSphere(*world, at + Vector3{0, kFigureHeight - kFigureRadius, 0}, kFigureRadius, false);
        return feet.empty() && head.empty();
    }

    void SetActivists(int n) {
        auto placed = world->FindObjectsOfType<game::EnemyMovement>();
        std::vector<Handle<GameObject>> escapes = placed.front()->_escapeTargets;
        for (size_t i = static_cast<size_t>(n); i < placed.size(); ++i) world->Destroy(&placed[i]->gameObject());
        std::mt19937 rng(14);
        std::uniform_real_distribution<float> coord(-95, 95);
        auto& nav = world->System<NavSystem>();
        const auto* refs = game::SceneReferences::Instance();
        const Vector3 officer = refs && refs->PlayerCharacter ? refs->PlayerCharacter->transform().position() : Vector3{0};
        std::vector<Vector3> taken;
        for (size_t i = 0; i < std::min(placed.size(), static_cast<size_t>(n)); ++i)
            taken.push_back(placed[i]->transform().position());
        for (int have = static_cast<int>(taken.size()), tries = 0; have < n && tries < 100000; ++tries) {
            const Vector3 p{coord(rng), 0, coord(rng)};
            NavMeshHit hit;
            // On a street, and out of throwing range of the officer where
            // he stands at the start, as the level's own are: stoned, he
            // would die and the failed mission would stop time.
            if (!nav.SamplePosition(p, 1.0f, hit) || math::Distance(p, officer) < kClearOfOfficer) continue;
            if (math::Distance(Vector3{hit.position.x, 0, hit.position.z}, p) > 0.2f) continue;
            // Apart from the others, as a level places them (its crowds
            // stand 10 m apart and more), not piled into one another.
            if (std::any_of(taken.begin(), taken.end(), [&](const Vector3& q) { return math::Distance(q, hit.position) < kSpacing; }))
                continue;
            // On open street, as a level places them: the first thing below
            // from high up is the ground at the nav point (no roof), and
            // nothing solid stands where the figure would. The nav mesh
            // also lies under some buildings, and a figure made inside a
            // building is pushed down through the ground and stays wedged
            // there, in deep contact every step.
            if (!OnOpenStreet(hit.position)) continue;
            GameObject* a = world->Instantiate(TemplateRef{"Activist01"}, hit.position, math::Identity());
            if (!a) break;
            a->GetComponent<game::EnemyMovement>()->_escapeTargets = escapes;
            taken.push_back(hit.position);
            ++have;
        }
        world->StepFrames(1, kStep);
    }
};

void BM_MissionFixedStep(benchmark::State& state) {
    Mission m;
    for (auto _ : state) m.world->Step(kStep);
    state.counters["activists"] = static_cast<double>(m.world->FindObjectsOfType<game::EnemyAI>().size());
}
BENCHMARK(BM_MissionFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One step's time in the quietest stretch of the run: the mean of each run
// of 200 steps (which evens out frames that happen to run no fixed step or
// two), and the lowest of those means, so that load from elsewhere on the
// machine does not move the figure. Over the benchmark's own loop, or over
// 2000 steps without one.
double StepMicros(Mission& m, benchmark::State* state) {
    constexpr int kRun = 200;
    double best = 0, sum = 0;
    int inRun = 0, runs = 0;
    auto timedStep = [&] {
        const auto start = std::chrono::steady_clock::now();
        m.world->Step(kStep);
        sum += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (++inRun < kRun) return;
        if (runs++ == 0 || sum / kRun < best) best = sum / kRun;
        sum = 0;
        inRun = 0;
    };
    if (state) {
        for (auto _ : *state) timedStep();
    } else {
        for (int i = 0; i < 2000; ++i) timedStep();
    }
    return runs > 0 ? best : (inRun > 0 ? sum / inRun : 0);
}

void BM_MissionStepPerActivist(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double empty = 0;
    {
        Mission none(0);
        empty = StepMicros(none, nullptr);
    }
    Mission m(n);
    const double full = StepMicros(m, &state);
    state.counters["activists"] = static_cast<double>(m.world->FindObjectsOfType<game::EnemyAI>().size());
    state.counters["empty_us"] = empty;
    state.counters["step_us"] = full;
    state.counters["per_activist_us"] = (full - empty) / n;
    int running = 0;
    for (auto* a : m.world->FindObjectsOfType<game::EnemyAI>()) running += a->IsRunning;
    state.counters["running"] = running;
    // A failed mission stops time, and a stopped world is no measure; nor
    // is one with figures wedged in the ground.
    if (m.world->time().timeScale() == 0) state.SkipWithError("the mission failed during the measurement");
    for (auto* a : m.world->FindObjectsOfType<game::EnemyAI>())
        if (std::abs(a->transform().position().y) > kGroundTolerance) {
            state.SkipWithError("an activist left the street surface during the measurement");
            break;
        }
}
BENCHMARK(BM_MissionStepPerActivist)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
