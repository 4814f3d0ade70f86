// The largest mission as shipped (Mission05: 32 activists of the three
// kinds, 10 fires, the city's baked streets) stepped by one fixed step of
// 0.02 s, a frame that runs exactly one physics step: every system of the
// mission, from the activists' choices and movement to physics, navigation,
// animators and the HUD.
//
// BM_MissionFixedStep: the scene as shipped (target under 1 ms on one core).
// BM_MissionStepPerActivist/N: the same city with N activists (the level's
// first N, then more on random street points with the level's escape
// points); "per_activist" is the step's cost above the same scene with no
// activist, divided by N (target at most 10 us, flat from 30 to 300).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/boot/GameBoot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavSystem.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon {
namespace {

constexpr float kStep = 0.02f;  // the project's fixed step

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

    void SetActivists(int n) {
        auto placed = world->FindObjectsOfType<game::EnemyMovement>();
        std::vector<Handle<GameObject>> escapes = placed.front()->_escapeTargets;
        for (size_t i = static_cast<size_t>(n); i < placed.size(); ++i) world->Destroy(&placed[i]->gameObject());
        std::mt19937 rng(14);
        std::uniform_real_distribution<float> coord(-95, 95);
        auto& nav = world->System<NavSystem>();
        for (int have = static_cast<int>(placed.size()); have < n;) {
            const Vector3 p{coord(rng), 0, coord(rng)};
            NavMeshHit hit;
            // On a street, and not at the officer's feet.
            if (!nav.SamplePosition(p, 1.0f, hit) || math::Distance(p, Vector3{0}) < 12) continue;
            if (math::Distance(Vector3{hit.position.x, 0, hit.position.z}, p) > 0.2f) continue;
            GameObject* a = world->Instantiate(TemplateRef{"Activist01"}, hit.position, math::Identity());
            if (!a) break;
            a->GetComponent<game::EnemyMovement>()->_escapeTargets = escapes;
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

double StepMicros(Mission& m, benchmark::State* state) {
    const auto start = std::chrono::steady_clock::now();
    int steps = 0;
    if (state) {
        for (auto _ : *state) {
            m.world->Step(kStep);
            ++steps;
        }
    } else {
        for (; steps < 500; ++steps) m.world->Step(kStep);
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / std::max(steps, 1);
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
    state.counters["per_activist_us"] = (full - empty) / n;
    int running = 0;
    for (auto* a : m.world->FindObjectsOfType<game::EnemyAI>()) running += a->IsRunning;
    state.counters["running"] = running;
}
BENCHMARK(BM_MissionStepPerActivist)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
