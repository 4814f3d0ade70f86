// The water cannon's spray: 3000 particles a second living 1.5 s, colliding,
// in front of 100 activist-sized colliders (half of them triggers) on a floor.
// Reports the cost of one fixed step of the particle system (target: under
// 2 ms on one core), and of a whole frame with the physics step.
// BM_WaterCannonInMission: the same spray inside the largest mission with
// 300 activists (about 9 000 objects), aimed into the crowd: one particle
// fixed step, where the cost of what the step walks per object shows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/mission/MissionScene.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace cordon {
namespace {

constexpr float kStep = 0.02f;

// The water cannon's jet on `nozzle`.
ParticleSystem* AddJet(GameObject* nozzle) {
    ParticleSystem* jet = nozzle->AddComponent<ParticleSystem>();
    jet->emission.rateOverTime = 3000;
    jet->startLifetime = 1.5f;
    jet->startSpeed = 18;
    jet->gravityModifier = 1;
    jet->maxParticles = 10000;
    jet->shape.angle = 6;
    jet->shape.radius = 0.1f;
    jet->collision.enabled = true;
    return jet;
}

struct Scene {
    World world;
    ParticleSystem* jet = nullptr;
    Scene() {
        GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 20});
        floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
        for (int i = 0; i < 100; ++i) {
            GameObject* a = world.CreateObject("Activist");
            a->transform().SetPosition({-9 + (i % 10) * 2.0f, 0.9f, 6 + (i / 10) * 2.5f});
            auto* box = a->AddComponent<BoxCollider>();
            box->size = {0.6f, 1.8f, 0.6f};
            box->isTrigger = i % 2 == 0;
        }
        GameObject* nozzle = world.CreateObject("Nozzle");
        nozzle->transform().SetPosition({0, 2.5f, 0});
        nozzle->transform().SetEulerAngles({-8, 0, 0});  // a little upward
        jet = AddJet(nozzle);
        world.StepSeconds(2, kStep);  // steady state
    }
};

void BM_WaterCannonFixedStep(benchmark::State& state) {
    Scene s;
    FxSystem& fx = s.world.System<FxSystem>();
    size_t queries = 0, steps = 0;
    for (auto _ : state) {
        fx.FixedStep(s.world, kStep);
        queries += fx.LastStepQueries();
        ++steps;
    }
    state.counters["particles"] = s.jet->particleCount();
    state.counters["queries/step"] = static_cast<double>(queries) / static_cast<double>(steps);
}

void BM_WaterCannonFrameWithPhysics(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.world.Step(kStep);
    state.counters["particles"] = s.jet->particleCount();
}

void BM_WaterCannonInMission(benchmark::State& state) {
    bench::MissionScene m(300);
    World& world = *m.world;
    // 8 m from the activist nearest the officer, on the officer's side, at
    // the nozzle's height and pitch of the scene above, aimed over it: the
    // jet falls into the crowd around it.
    const Vector3 officer = m.OfficerPosition();
    Vector3 target = officer + Vector3{0, 0, 10};
    float nearest = 1e9f;
    for (const auto& o : world.Objects())
        if (o->name().rfind("Activist", 0) == 0 && o->transform().parent() == nullptr) {
            const float d = math::Distance(o->transform().position(), officer);
            if (d < nearest) {
                nearest = d;
                target = o->transform().position();
            }
        }
    Vector3 back = officer - target;
    back.y = 0;
    const Vector3 from = target + math::Normalize(back) * 8.0f + Vector3{0, 2.5f, 0};
    GameObject* nozzle = world.CreateObject("BenchNozzle");
    nozzle->transform().SetPosition(from);
    const float yaw = std::atan2(-back.x, -back.z) * math::kRad2Deg;
    nozzle->transform().SetEulerAngles({-8, yaw, 0});
    ParticleSystem* jet = AddJet(nozzle);
    world.StepSeconds(2, kStep);  // steady state
    FxSystem& fx = world.System<FxSystem>();
    size_t queries = 0, steps = 0;
    for (auto _ : state) {
        fx.FixedStep(world, kStep);
        queries += fx.LastStepQueries();
        ++steps;
    }
    state.counters["particles"] = jet->particleCount();
    state.counters["objects"] = static_cast<double>(world.Objects().size());
    state.counters["queries/step"] = static_cast<double>(queries) / static_cast<double>(steps);
}

BENCHMARK(BM_WaterCannonFixedStep)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WaterCannonFrameWithPhysics)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WaterCannonInMission)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace cordon

BENCHMARK_MAIN();
