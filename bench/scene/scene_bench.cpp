// Instantiating a 50-object template (a root with 49 children, each with a
// box renderer and a collider): reports the time per object, create and
// enable steps included.
#include <benchmark/benchmark.h>

#include <string>

#include "game/boot/GameBoot.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneManager.h"

namespace cordon {
namespace {

// The text is 49 children inside one root. Part i sits at x = i, so the unit colliders stand side
// by side without overlapping, and the comma goes before every child but the first to keep the
// JSON valid.
std::string FiftyObjectTemplate() {
    std::string children;
    for (int i = 0; i < 49; ++i) {
        if (i) children += ",";
        children += R"({"name": "Part)" + std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i) +
                    R"(, 0, 0]}, "components": [ {"type": "MeshRenderer", "fields": {"mesh": "Box"}},
                    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}} ]})";
    }
    return R"({"objects": [ {"name": "Root", "children": [)" + children + "]} ]}";
}

void BM_InstantiateTemplate(benchmark::State& state) {
    // Registration comes before the template is used, since its components are named only by type
    // strings.
    game::RegisterAllComponents();
    auto project = game::LoadProject(DataDirectory());
    World world(MakeWorldConfig(project.settings));
    game::InstallSystems(world, DataDirectory(), project.settings);
    auto& scenes = world.System<SceneManager>();
    scenes.Templates().AddTemplateText("Fifty", FiftyObjectTemplate());
    const TemplateRef ref{"Fifty"};
    world.Destroy(world.Instantiate(ref));  // parse once, outside the measure
    world.Step(0);
    for (auto _ : state) {
        GameObject* obj = world.Instantiate(ref);
        benchmark::DoNotOptimize(obj);
        // Removing the copy and the zero-length step after it stay off the clock, so copies don't
        // pile up from one iteration to the next.
        state.PauseTiming();
        world.Destroy(obj);
        world.Step(0);
        state.ResumeTiming();
    }
    state.counters["objects"] = 50;
    // Inverting the rate gives seconds per object: 1000 iterations in 0.1 s make 50 000 objects,
    // so 2 microseconds each.
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
