// The platform's physics against bare Bullet on the same scene, in one run:
// 500 boxes dropped in stacks onto a ground box, stepped at 50 Hz. The
// "ratio" counter is platform time over Bullet time (target: at most 1.15).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace {

// Builds the same pile of boxes as a bare Bullet world and as a platform World, and times 150
// steps of each, both built anew for every iteration. Spot places the boxes for both, and
// TimeSteps drives either scene through its Step. The benchmark's own time is the platform's
// alone; the ratio comes from the summed times of both.
constexpr int kSide = 10, kLayers = 5;  // 500 bodies
constexpr int kSteps = 150;
constexpr float kDt = 0.02f;

// Fills x first, then z, then the layer: box 123 has x = 3, z = 2, y = 1 and lands at (4.5, 1.8,
// 3). The lowest boxes start 0.1 m above the ground and the layers 0.2 m apart, so the stacks fall
// and settle.
cordon::Vector3 Spot(int i) {
    const int x = i % kSide, z = (i / kSide) % kSide, y = i / (kSide * kSide);
    return {x * 1.5f, 0.6f + y * 1.2f, z * 1.5f};
}

// Members are declared in the order they need each other: the dispatcher takes config, and world
// takes the four before it.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents, so this equals the platform ground's size of 200 x 1 x 200.
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kSide * kSide * kLayers; ++i) {
            const cordon::Vector3 p = Spot(i);
            // With no motion state, the body takes its pose from m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_friction = 0.6f;
            auto b = std::make_unique<btRigidBody>(info);
            b->setSleepingThresholds(0.05f, 0.05f);
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
    }
    // Zero substeps makes Bullet advance by exactly one step of kDt, with no accumulating or
    // interpolation.
    void Step() { world.stepSimulation(kDt, 0, kDt); }
};

struct PlatformScene {
    cordon::World world;
    PlatformScene() {
        cordon::GameObject* g = world.CreateObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<cordon::BoxCollider>()->size = {200, 1, 200};
        for (int i = 0; i < kSide * kSide * kLayers; ++i) {
            cordon::GameObject* o = world.CreateObject("Box");
            o->transform().SetPosition(Spot(i));
            o->AddComponent<cordon::BoxCollider>();
            // Matches the bare bodies, which keep Bullet's default of no angular damping.
            o->AddComponent<cordon::Rigidbody>()->angularDrag = 0;
        }
        // Called here so that its work falls outside the timed steps.
        world.System<cordon::PhysicsWorld>().Sync();
    }
    void Step() { world.Step(kDt); }
};

template <class Scene>
double TimeSteps(Scene& s) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) s.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlatformVsBullet(benchmark::State& state) {
    double raw = 0, platform = 0;
    for (auto _ : state) {
        // Alternate the order so cache and clock effects fall on both alike.
        auto r = std::make_unique<RawScene>();
        auto p = std::make_unique<PlatformScene>();
        const bool rawFirst = (state.iterations() & 1) == 0;
        double tr = 0, tp = 0;
        if (rawFirst) {
            tr = TimeSteps(*r);
            tp = TimeSteps(*p);
        } else {
            tp = TimeSteps(*p);
            tr = TimeSteps(*r);
        }
        raw += tr;
        platform += tp;
        // In seconds, as manual timing expects; building the scenes and stepping Bullet stay out
        // of the reported time.
        state.SetIterationTime(tp);
    }
    state.counters["bullet_ms_per_step"] = raw * 1000 / (static_cast<double>(state.iterations()) * kSteps);
    state.counters["platform_ms_per_step"] = platform * 1000 / (static_cast<double>(state.iterations()) * kSteps);
    state.counters["ratio"] = raw > 0 ? platform / raw : 0;
}
BENCHMARK(BM_PlatformVsBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
