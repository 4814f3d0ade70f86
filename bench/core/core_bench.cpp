// Frame-loop dispatch: 10 000 components with an update step, stepped through
// the world, against a plain loop of virtual calls over the same objects. The
// ratio is reported as a counter (target: at most 1.10).
// BM_Teardown/N: a world of N objects, each a root with one child and a
// component with an update step on each, destroyed with every destroy step
// run; the cost per object stays flat as N grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/World.h"

namespace cordon {
namespace {

constexpr int kComponents = 10000;

class Spinner : public Component {
    CORDON_COMPONENT(Spinner)
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// The baseline: the same work through the same virtual call, no engine.
double PlainLoopSeconds(std::vector<Component*>& comps, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        for (Component* c : comps) c->Update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    // No fixed steps in the measured frames: dt below the step keeps them out,
    // so the measure is the update dispatch itself.
    std::vector<Component*> comps;
    for (int i = 0; i < kComponents; ++i) comps.push_back(world.CreateObject("S")->AddComponent<Spinner>());
    world.Step(0.0f);  // run Start for everyone
    double engine = 0, plain = 0;
    constexpr int kFrames = 20;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) world.Step(0.0f);
        engine += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        plain += PlainLoopSeconds(comps, kFrames);
    }
    state.counters["ratio"] = plain > 0 ? engine / plain : 0;
    state.counters["ns_per_component"] =
        engine * 1e9 / (static_cast<double>(state.iterations()) * kFrames * kComponents);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMillisecond);

void BM_Teardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        for (int i = 0; i < n; ++i) {
            GameObject* root = world->CreateObject("R");
            root->AddComponent<Spinner>();
            world->CreateObject("C", &root->transform())->AddComponent<Spinner>();
        }
        world->Step(0.0f);
        const auto t0 = std::chrono::steady_clock::now();
        world.reset();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ns_per_object"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * n * 2);
}
BENCHMARK(BM_Teardown)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
