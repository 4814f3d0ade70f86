// Particles: emission, motion, collision with physics colliders and the
// callbacks on both sides.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace cordon {
namespace {

constexpr float kDt = 0.02f;  // one fixed step per frame

class ParticleRecorder : public Component {
    CORDON_COMPONENT(ParticleRecorder)
public:
    std::vector<std::pair<uint64_t, std::string>> calls;  // fixed step, other's name
    void OnParticleCollision(GameObject& other) override {
        // The frame count serves as the step number, which works because the tests advance by kDt
        // and so run one fixed step per frame.
        calls.emplace_back(world().time().frameCount(), other.name());
    }
    // Every call named `who`, and never two in one step.
    bool OnlyFrom(const std::string& who) const {
        // Calls are logged in time order, so two from the same step would be neighbours and
        // comparing each entry with the one before is enough. An empty log passes, so tests check
        // separately that calls arrived.
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].second != who) return false;
            if (i > 0 && calls[i].first == calls[i - 1].first) return false;
        }
        return true;
    }
};

class FxTest : public ::testing::Test {
protected:
    // The particle limit and the 10 s lifetime are set high so that neither cuts the count: what a
    // test then sees follows from the rate and the time alone.
    ParticleSystem* MakeSystem(float rate) {
        GameObject* o = world.CreateObject("Nozzle");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->maxParticles = 100000;
        ps->startLifetime = 10;
        return ps;
    }
    // A narrow jet along +Z at 20 m/s that collides.
    ParticleSystem* MakeJet() {
        ParticleSystem* ps = MakeSystem(500);
        ps->startSpeed = 20;
        // Replaces the 10 s from MakeSystem. At 20 m/s a particle still covers 40 m in this time,
        // well past the targets the tests set up.
        ps->startLifetime = 2;
        ps->shape.angle = 2;
        ps->shape.radius = 0.05f;
        ps->collision.enabled = true;
        return ps;
    }
    // The box is 1 deep and centred on the given point, so one placed at z = 10 has its near face
    // at z = 9.5, the bound the hit tests check against.
    GameObject* MakeBox(const std::string& name, const Vector3& at, bool trigger) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {4, 4, 1};
        box->isTrigger = trigger;
        return o;
    }
    float FarthestZ(ParticleSystem* ps) {
        std::vector<Particle> parts;
        ps->GetParticles(parts);
        // With no particle alive this value is returned as it is, far below any position a test
        // compares with.
        float z = -1e9f;
        for (const Particle& p : parts) z = std::max(z, p.position.z);
        return z;
    }

    World world;
};

TEST_F(FxTest, EmitsAtTheSetRateAndStopsEmittingOnStop) {
    struct Case {
        float rate, seconds;
        // The expected count is rate times seconds, for example 3000 * 0.5 = 1500, or 60 particles
        // in each step. At rate 10 a step is due just 0.2 of a particle, so the fractions have to
        // add up from step to step; dropping them would give none at all.
        int expected;
    } cases[] = {{10, 1, 10}, {100, 2, 200}, {3000, 0.5f, 1500}, {0, 1, 0}};
    for (const Case& c : cases) {
        World w;
        auto* ps = w.CreateObject("PS")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = c.rate;
        ps->maxParticles = 100000;
        ps->startLifetime = 10;
        w.StepSeconds(c.seconds, kDt);
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << "rate " << c.rate;
        EXPECT_TRUE(ps->isPlaying());
    }

    // Lifetime bounds the population; changing the rate takes effect at once.
    ParticleSystem* ps = MakeSystem(100);
    // At 100 a second and half a second of life, births and deaths balance at about 50 particles,
    // however long the system runs.
    ps->startLifetime = 0.5f;
    world.StepSeconds(2, kDt);
    EXPECT_NEAR(ps->particleCount(), 50, 2);
    ps->emission.rateOverTime = 0;
    // Slightly longer than the lifetime, so the particles born before the rate fell to 0 have all
    // expired.
    world.StepSeconds(0.6f, kDt);
    EXPECT_EQ(ps->particleCount(), 0);

    // The rate is restored before stopping, so the zero count below is due to Stop and not to a
    // rate of 0. Play then picks up with the same settings: 100 * 0.2 = 20.
    ps->emission.rateOverTime = 100;
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    world.StepSeconds(1, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    world.StepSeconds(0.2f, kDt);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
}

TEST_F(FxTest, NonLoopingSystemEndsAfterItsDurationAndLastParticle) {
    ParticleSystem* ps = MakeSystem(50);
    ps->loop = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    // Emission ends at 1 s, but a particle born just before that lives until about 1.5 s. At 1.2 s
    // the system therefore no longer emits yet still counts as playing.
    world.StepSeconds(1.2f, kDt);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // Now at 1.7 s, past the end of the last particle, and playing ends without a call to Stop.
    world.StepSeconds(0.5f, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(FxTest, ParticlesMoveAlongForwardWithGravityAndTakeTheLifetimeColour) {
    ParticleSystem* ps = MakeSystem(50);
    ps->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    // With no spread and no radius, particles start at one point and leave straight along forward,
    // so the path can be worked out exactly.
    ps->shape.angle = 0;
    ps->shape.radius = 0;
    ps->startSpeed = 10;
    ps->gravityModifier = 1;
    ps->SetColorOverLifetime({1, 0, 0, 0.5f});
    world.StepSeconds(1, kDt);
    std::vector<Particle> parts;
    ps->GetParticles(parts);
    ASSERT_FALSE(parts.empty());
    const Particle& oldest = parts.front();
    EXPECT_NEAR(oldest.velocity.x, 10, 1e-3f);
    // The expected values come from the particle's own age, so the check holds for whichever
    // particle is first in the list. At an age of 0.5 s, for instance, it should have fallen to
    // about -4.9 m/s and be 5 m along X.
    EXPECT_NEAR(oldest.velocity.y, -9.81f * oldest.age, 0.05f);
    EXPECT_NEAR(oldest.position.x, 10 * oldest.age, 0.01f);
    EXPECT_NEAR(oldest.position.z, 0, 1e-3f);
    EXPECT_EQ(oldest.color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(FxTest, HitsKillParticlesAndCallBackBothSidesOncePerStep) {
    struct Case {
        // A solid box is hit, a trigger is hit when the system asks for triggers, and a trigger is
        // passed through when it does not.
        bool trigger, collidesWithTriggers, expectHits;
    } cases[] = {{false, true, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        World w;
        auto* ps = w.CreateObject("Nozzle")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = 500;
        ps->maxParticles = 10000;
        ps->startSpeed = 20;
        ps->startLifetime = 2;
        ps->shape.angle = 2;
        ps->shape.radius = 0.05f;
        ps->collision.enabled = true;
        ps->collision.collidesWithTriggers = c.collidesWithTriggers;
        // One recorder sits beside the particle system and one on the box, because a collision is
        // reported to the objects on both sides.
        auto* nozzleLog = ps->gameObject().AddComponent<ParticleRecorder>();
        GameObject* box = w.CreateObject("Target");
        box->transform().SetPosition({0, 0, 10});
        auto* col = box->AddComponent<BoxCollider>();
        col->size = {4, 4, 1};
        col->isTrigger = c.trigger;
        auto* boxLog = box->AddComponent<ParticleRecorder>();
        w.StepSeconds(1.5f, kDt);

        std::vector<Particle> parts;
        ps->GetParticles(parts);
        float farthest = -1;
        for (const Particle& p : parts) farthest = std::max(farthest, p.position.z);
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << " collidesWithTriggers "
                                        << c.collidesWithTriggers);
        if (c.expectHits) {
            EXPECT_LT(farthest, 9.5f);  // nothing got through the box's face at z = 9.5
            // 500 particles a second hit, but each side hears once per step.
            EXPECT_GT(boxLog->calls.size(), 40u);
            // 1.5 s is 75 steps, the most there can be at one call per step. The jet needs about
            // 0.475 s, or 24 steps, to cover the 9.5 m to the face, which leaves some 51 steps
            // with hits and explains the lower bound of 40.
            EXPECT_LE(boxLog->calls.size(), 75u);
            EXPECT_TRUE(boxLog->OnlyFrom("Nozzle"));
            EXPECT_EQ(nozzleLog->calls.size(), boxLog->calls.size());
            EXPECT_TRUE(nozzleLog->OnlyFrom("Target"));
        } else {
            // Unhindered particles can be 30 m out after 1.5 s, so passing 15 shows that the
            // trigger at z = 10 let them through.
            EXPECT_GT(farthest, 15.0f);
            EXPECT_TRUE(boxLog->calls.empty());
            EXPECT_TRUE(nozzleLog->calls.empty());
        }
    }
}

TEST_F(FxTest, BodyHitsNameTheBodyAndTheSystemsOwnCollidersAreIgnored) {
    // The nozzle sits inside its vehicle's collider and trigger.
    GameObject* vehicle = world.CreateObject("Vehicle");
    // Kinematic, so the vehicle does not fall away with the nozzle during the run.
    vehicle->AddComponent<Rigidbody>()->isKinematic = true;
    vehicle->AddComponent<BoxCollider>()->size = {3, 3, 3};
    GameObject* jetVolume = world.CreateObject("JetVolume", &vehicle->transform());
    jetVolume->AddComponent<BoxCollider>()->isTrigger = true;
    ParticleSystem* ps = MakeJet();
    // From here the nozzle belongs to the vehicle's body. Its particles are born inside both the
    // solid box, which reaches 1.5 from the centre, and the trigger volume, and must hit neither.
    ps->transform().SetParent(&vehicle->transform());
    auto* nozzleLog = ps->gameObject().AddComponent<ParticleRecorder>();

    // The target: a body whose collider is on a child object.
    GameObject* activist = world.CreateObject("Activist");
    activist->transform().SetPosition({0, 0, 10});
    // Gravity is off so that the target stays in the line of the jet.
    activist->AddComponent<Rigidbody>()->useGravity = false;
    GameObject* hitBox = MakeBox("HitBox", {0, 0, 10}, false);
    hitBox->transform().SetParent(&activist->transform());
    auto* bodyLog = activist->AddComponent<ParticleRecorder>();
    auto* colliderLog = hitBox->AddComponent<ParticleRecorder>();
    auto* vehicleLog = vehicle->AddComponent<ParticleRecorder>();

    world.StepSeconds(1, kDt);
    EXPECT_FALSE(nozzleLog->calls.empty());
    // The nozzle is told the name of the object holding the body, although the collider that was
    // struck is on "HitBox". The body's object and the collider's object both hear of the hit,
    // equally often.
    EXPECT_TRUE(nozzleLog->OnlyFrom("Activist"));
    EXPECT_EQ(bodyLog->calls.size(), nozzleLog->calls.size());
    EXPECT_EQ(colliderLog->calls.size(), nozzleLog->calls.size());
    EXPECT_TRUE(bodyLog->OnlyFrom("Nozzle"));
    EXPECT_TRUE(vehicleLog->calls.empty());
    EXPECT_LT(FarthestZ(ps), 9.5f);
}

// The spray's colliders come from the physics broadphase, whose boxes are
// those of the last sync: a collider moved after it (here by a step
// listener, between the sync and the particle step) is still met where it is.
TEST_F(FxTest, AColliderMovedAfterThePhysicsSyncIsHitInThatStep) {
    // Moves the wall into the jet once, in the chosen physics step, and notes the frame so that
    // the first hit can be matched to it. A movedInFrame of 0 means that the move never took
    // place.
    struct Mover : PhysicsStepListener {
        World* world = nullptr;
        GameObject* wall = nullptr;
        uint64_t atStep = 0, movedInFrame = 0;
        void OnPhysicsStep(float) override {
            if (world->System<PhysicsWorld>().StepCount() != atStep) return;
            wall->transform().SetPosition({0, 0, 10});
            movedInFrame = world->time().frameCount();
        }
    };
    MakeJet();
    // At x = 30 the wall spans 28 to 32, clear of the narrow jet, so there can be no hit before
    // the move.
    GameObject* wall = MakeBox("Wall", {30, 0, 10}, false);
    auto* wallLog = wall->AddComponent<ParticleRecorder>();
    Mover mover;
    mover.world = &world;
    mover.wall = wall;
    // 40 steps are 0.8 s, enough for the front of the jet to be about 16 m out. Particles are then
    // already crossing the wall's new place when it arrives.
    mover.atStep = 40;  // the jet is well past z = 10 by then
    world.System<PhysicsWorld>().AddStepListener(&mover);
    world.StepFrames(45, kDt);
    // The physics system holds a pointer to a local object, while the world belongs to the fixture
    // and lives longer. The listener has to be taken off before the test returns.
    world.System<PhysicsWorld>().RemoveStepListener(&mover);
    ASSERT_NE(mover.movedInFrame, 0u);
    ASSERT_FALSE(wallLog->calls.empty());
    // The first hit must fall in the very frame of the move. A spray that used the boxes of the
    // last sync would still look for the wall at x = 30 and report it later.
    EXPECT_EQ(wallLog->calls.front().first, mover.movedInFrame);
}

TEST_F(FxTest, OpenAirCostsNoPhysicsQueries) {
    ParticleSystem* ps = MakeJet();
    MakeBox("Aside", {30, 0, 10}, false);
    MakeBox("Ahead", {0, 0, 30}, false);
    world.StepSeconds(0.5f, kDt);  // the jet has not reached z = 29.5 yet
    // 0.5 s at 500 a second gives about 250 particles. This makes the zero below mean something:
    // the jet was full, about 10 m long, and neither box was near it.
    EXPECT_GT(ps->particleCount(), 200);
    EXPECT_EQ(world.System<FxSystem>().LastStepQueries(), 0u);
}

}  // namespace
}  // namespace cordon
