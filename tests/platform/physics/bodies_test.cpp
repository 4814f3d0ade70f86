// Bodies: forces in each mode, constraints, explosions, collisions, pose write-back.
#include "PhysicsFixture.h"

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsModule.h"

namespace cordon::test {
namespace {

// Runs rigid bodies and colliders through short scenes and checks the velocities, poses, contact
// reports and ray hits that result. A test places its objects, queues forces or edits fields, and
// Step(n) then advances n fixed steps of 20 ms in which those changes act. Googletest builds a new
// fixture for each test, but the bodies inside one test share a world, so they are kept apart by
// distance. Expected values follow from step length, mass and shape size, with tolerances for the
// solver.
class BodyTest : public PhysicsTest {
protected:
    // The body starts without gravity, so tests that need a fall set useGravity themselves.
    // Angular drag is zeroed so that a spin given by a torque keeps its value over several steps.
    Rigidbody* FreeBody(const std::string& name, Vector3 pos, float mass = 2) {
        GameObject* o = Object(name, pos);
        Sphere(o);
        Rigidbody* rb = Body(o);
        rb->mass = mass;
        rb->angularDrag = 0;
        return rb;
    }
};

struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push of 10 along x
};

// With mass 2 and a 0.02 s step, a push of 10 gives 0.1 for Force, 0.2 for Acceleration, 5 for
// Impulse and 10 for VelocityChange. Only Force and Impulse divide by mass; only Force and
// Acceleration multiply by the step.
TEST_F(BodyTest, ForceModesScaleByMassAndStep) {
    const ModeCase cases[] = {
        {ForceMode::Force, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const ModeCase& c : cases) {
        // The mode's number spaces the bodies 10 m apart along z, so pushes along x never bring
        // them together.
        Rigidbody* rb =
            FreeBody("B" + std::to_string(static_cast<int>(c.mode)), {0, 0, 10.0f * static_cast<int>(c.mode)});
        rb->AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "mode " << static_cast<int>(c.mode);
        Step();  // applied once only
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, ForcesAddedOnFramesWithoutAStepWaitForTheNextStep) {
    Rigidbody* rb = FreeBody("B", {0, 0, 0});
    // Three 5 ms frames: no fixed step yet; the fourth reaches 20 ms.
    for (int i = 0; i < 3; ++i) {
        rb->AddForce({0, 0, 1}, ForceMode::Impulse);
        world.Step(0.005f);
        EXPECT_EQ(world.System<PhysicsWorld>().StepCount(), 0u);
    }
    // Impulses from all four frames must add up: 4 x 1 over mass 2 gives a speed of 2. Clearing
    // the queue per frame instead of per step would leave 0.5.
    rb->AddForce({0, 0, 1}, ForceMode::Impulse);
    world.Step(0.005f);
    EXPECT_EQ(world.System<PhysicsWorld>().StepCount(), 1u);
    EXPECT_NEAR(rb->velocity().z, 4.0f / 2, 1e-4f);
}

TEST_F(BodyTest, GravityFallsAndPoseIsWrittenBack) {
    GameObject* o = Object("Stone", {0, 10, 0});
    Sphere(o);
    Rigidbody* rb = Body(o, true);
    Step(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    // Stepwise integration falls slightly further than the formula: 9.81 x 0.02² x (1 + ... + 50)
    // is about 5.00 m against 4.905 m, hence the wide tolerance.
    EXPECT_NEAR(o->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->position().y, o->transform().position().y, 1e-5f);

    rb->useGravity = false;
    // Switching gravity off only stops further acceleration; the speed already gained has to be
    // cleared too for the body to stay put.
    rb->SetVelocity({0, 0, 0});
    const float y = o->transform().position().y;
    Step(10);
    EXPECT_NEAR(o->transform().position().y, y, 1e-5f);
}

// Static colliders keep their broadphase boxes from step to step; a change by
// code (pose, size, layer) must still give them a fresh one, or a body would
// fall through where the collider is now and land where it was.
// A change made by code to a static slab, case by case.
struct SlabChange {
    const char* name;
    std::function<void(GameObject&, BoxCollider&)> change;
};
// Shared by two tests: here it carries a slab to x = 20 where a body will drop, and further down
// it carries one away from under a sleeping crate.
void MoveAlongX(GameObject& o, BoxCollider&) { o.transform().Translate({20, 0, 0}); }

TEST_F(BodyTest, StaticCollidersChangedByCodeAreMetWhereTheyAreNow) {
    // Each brings the slab under x = 20.
    const SlabChange cases[] = {
        {"moved", MoveAlongX},
        {"resized",
         [](GameObject&, BoxCollider& c) {
             // Centred on x = 0, a width of 44 reaches from -22 to 22, so the slab covers x = 20
             // without its pose changing.
             c.size = {44, 1, 4};
         }},
        {"relayered and moved",
         [](GameObject& o, BoxCollider&) {
             o.SetLayer(3);
             o.transform().Translate({20, 0, 0});
         }},
    };
    // One slab a case, each in a lane of its own.
    std::vector<GameObject*> slabs;
    std::vector<BoxCollider*> boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Lanes are 50 m apart in z, so a drop can only land on the slab of its own case.
        slabs.push_back(Object("Slab", {0, 0, 50.0f * i}));
        boxes.push_back(Box(slabs.back(), {4, 1, 4}));
    }
    Step(20);  // long enough for the broadphase to set the slabs aside as fixed
    for (size_t i = 0; i < std::size(cases); ++i) cases[i].change(*slabs[i], *boxes[i]);
    // The changes go through a step before the drops exist, so no nearby body prompts the refresh
    // of the slabs' boxes.
    Step();
    std::vector<Rigidbody*> drops;
    for (size_t i = 0; i < std::size(cases); ++i) {
        drops.push_back(FreeBody("Drop", {20, 3, 50.0f * i}));
        drops.back()->useGravity = true;
    }
    Step(100);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The slab's top is at 0.5 and the sphere's radius is 0.5, so a landed drop rests at 1.0.
        // Without a slab it would be far below after two seconds.
        EXPECT_NEAR(drops[i]->position().y, 1.0f, 0.05f) << cases[i].name;
        // A ray sees the next change at once, with no step in between.
        slabs[i]->transform().SetPosition({-20, 0, 50.0f * i});
        // The resized slab must shrink again, or its width of 44 would still cover x = 20 from its
        // new centre at -20.
        boxes[i]->size = {4, 1, 4};
        EXPECT_TRUE(Raycast(world, {-20, 5, 50.0f * i}, {0, -1, 0}, 10)) << cases[i].name;
        // This short ray covers y 0.6 to 0.1, across the slab's former top at 0.5. It starts
        // inside the resting drop, which is why that body is passed along.
        EXPECT_FALSE(Raycast(world, {20, 0.6f, 50.0f * i}, {0, -1, 0}, 0.5f, nullptr, false, drops[i]))
            << cases[i].name;
    }
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    Rigidbody* rb = FreeBody("B", {0, 0, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ);
    rb->AddForce({1, 1, 1}, ForceMode::VelocityChange);
    rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    // Frozen axes are compared exactly: the push must be removed there, not merely made small. The
    // free axes keep the full change of 1.
    EXPECT_EQ(rb->velocity().y, 0);
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    EXPECT_EQ(rb->angularVelocity().x, 0);
    EXPECT_NEAR(rb->angularVelocity().y, 1, 1e-3f);
    EXPECT_EQ(rb->angularVelocity().z, 0);
    EXPECT_NEAR(rb->position().y, 0, 1e-6f);

    // Written straight to the field instead of through SetConstraints. The body still moves at 1
    // along x and z here, so freezing has to hold back existing velocity as well as the new push.
    rb->constraints = static_cast<int>(RigidbodyConstraints::FreezeAll);
    rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    const Vector3 p = rb->position();
    Step(5);
    EXPECT_NEAR(math::Distance(rb->position(), p), 0, 1e-5f);
}

TEST_F(BodyTest, DragSlowsTheBody) {
    Rigidbody* rb = FreeBody("B", {0, 0, 0});
    rb->drag = 1;
    rb->SetVelocity({10, 0, 0});
    Step(50);
    EXPECT_LT(rb->velocity().x, 4.0f);
    // 1.02^50 is about 2.69, which leaves a speed near 3.7.
    EXPECT_GT(rb->velocity().x, 3.0f);  // about 10 / (1 + 0.02)^50
}

TEST_F(BodyTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = FreeBody("Near", {2, 0, 0}, 1);
    Rigidbody* far = FreeBody("Far", {0, 0, 6}, 1);
    Rigidbody* out = FreeBody("Out", {0, 0, -20}, 1);
    // Strength falls linearly over the radius of 10: at distance 2 the factor is 0.8, at 6 it is
    // 0.4, and at 20 the body is out of reach. Mass 1 makes impulse and speed equal.
    for (Rigidbody* rb : {near, far, out}) rb->AddExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(near->velocity().x, 10 * 0.8f, 1e-3f);
    EXPECT_NEAR(far->velocity().z, 10 * 0.4f, 1e-3f);
    EXPECT_EQ(out->velocity(), Vector3(0, 0, 0));

    Rigidbody* lifted = FreeBody("Lifted", {0, 40, 4}, 1);
    // Radius 0 here means no falloff with distance. The centre drops from y = 40 to 36, so the
    // direction to the body is (0, 4, 4) and each component is about 7.07.
    lifted->AddExplosionForce(10, {0, 40, 0}, 0, 4, ForceMode::VelocityChange);
    Step();
    EXPECT_GT(lifted->velocity().y, 6);  // centre lowered by 4: pushed up at 45 degrees
    EXPECT_NEAR(lifted->velocity().y, lifted->velocity().z, 1e-3f);
}

TEST_F(BodyTest, CollisionEnterWithContactsThenExit) {
    GameObject* ground = Ground();
    Hits* groundHits = ground->AddComponent<Hits>();
    GameObject* box = Object("Crate", {0, 1, 0});
    Box(box);
    Body(box, true);
    Hits* boxHits = box->AddComponent<Hits>();
    Step(50);
    // The crate lies on the ground for many of these steps, yet one line is expected: resting
    // contact must not enter again.
    EXPECT_EQ(boxHits->Take(), std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(groundHits->Take(), std::vector<std::string>{"CollisionEnter:Crate"});
    ASSERT_EQ(boxHits->collisions.size(), 1u);
    const Collision& c = boxHits->collisions[0];
    // The ground has a collider but no body, so the report carries none.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // out of the ground, toward the crate
        EXPECT_NEAR(p.point.y, 0, 0.05f);
    }
    EXPECT_GT(c.relativeVelocity.y, 1.0f);  // the ground came up at it
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);

    // Lifting the crate by its transform breaks the contact, and the very next step has to report
    // it.
    box->transform().SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(boxHits->Take(), std::vector<std::string>{"CollisionExit:Ground"});
}

TEST_F(BodyTest, ABodyAtRestSleepsKeepingItsContactAndItsTriggers) {
    GameObject* ground = Ground();
    Hits* groundHits = ground->AddComponent<Hits>();
    GameObject* box = Object("Crate", {0, 0.6f, 0});
    Box(box);
    Rigidbody* rb = Body(box, true);
    Hits* boxHits = box->AddComponent<Hits>();
    Hits* zone = Zone("Zone", {0, 1, 0}, {4, 4, 4});
    Step(200);  // settled, then still for Bullet's two seconds
    ASSERT_TRUE(rb->IsSleeping());
    // The settling phase leaves an unknown number of lines; draining them lets the next 50 steps
    // be counted exactly.
    boxHits->Take();
    groundHits->Take();
    zone->Take();
    Step(50);
    EXPECT_TRUE(rb->IsSleeping());
    // No exit from the ground it sleeps on; the zone still holds it.
    EXPECT_EQ(boxHits->Take(), Lines(50, "Stay:Zone"));
    EXPECT_TRUE(groundHits->Take().empty());
    EXPECT_EQ(zone->Take(), Lines(50, "Stay:Crate"));
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ASleepingBodyWakesWhenItsGroundChangesUnderIt) {
    // Each takes the slab from under the crate.
    const SlabChange cases[] = {
        {"moved", MoveAlongX},
        {"resized",
         [](GameObject&, BoxCollider& c) {
             // The slab now ends at x = 0.5, while the crate at x = 2 begins at 1.5, so its
             // support is gone though the slab has not moved.
             c.size = {1, 1, 1};
         }},
        {"relayered", [](GameObject& o, BoxCollider&) { o.SetLayer(3); }},
        {"switched off", [](GameObject&, BoxCollider& c) { c.SetEnabled(false); }},
        {"destroyed", [](GameObject& o, BoxCollider&) { o.world().Destroy(&o); }},
    };
    // Affects only the relayered slab, once it is on layer 3; until then the slabs hold their
    // crates as usual.
    world.System<PhysicsWorld>().IgnoreLayerCollision(3, 0);
    std::vector<GameObject*> slabs;
    std::vector<BoxCollider*> boxes;
    std::vector<Rigidbody*> crates;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float z = 50.0f * static_cast<float>(i);
        slabs.push_back(Object("Slab", {0, 0, z}));
        boxes.push_back(Box(slabs.back(), {6, 1, 6}));
        GameObject* crate = Object("Crate", {2, 1.1f, z});
        Box(crate);
        crates.push_back(Body(crate, true));
    }
    Step(200);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A crate still awake would fall anyway and prove nothing about waking.
        ASSERT_TRUE(crates[i]->IsSleeping()) << cases[i].name;
        cases[i].change(*slabs[i], *boxes[i]);
    }
    Step(50);
    // A woken crate drops from about 1.0 by nearly 4.9 m in one second; one left asleep would
    // still be at 1.0.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_LT(crates[i]->position().y, -1.0f) << cases[i].name;
}

TEST_F(BodyTest, CompoundBodyReportsTheChildCollider) {
    GameObject* ground = Ground();
    (void)ground;
    GameObject* car = Object("Car", {0, 2, 0});
    Body(car, true);
    // The body box sits 0.25 to 0.75 above the car's origin and the bumper spans -0.25 to 0.25, so
    // the front touches down first.
    Box(car, {2, 0.5f, 4})->center = {0, 0.5f, 0};
    GameObject* bumper = Object("Bumper", {0, 2, 2.5f}, &car->transform());
    Box(bumper, {2, 0.5f, 1});
    Step(100);
    // Settled on the ground, tipped onto the low bumper.
    EXPECT_LT(car->transform().position().y, 0.5f);
    EXPECT_GT(car->transform().position().y, -0.3f);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(world, {0, 10, 2.5f}, {0, -1, 0}, 100, &hit));
    // The hit names the child object that owns the collider, while its rigidbody is the one on the
    // parent.
    EXPECT_EQ(hit.gameObject(), bumper);
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
}

TEST_F(BodyTest, KinematicMovePositionPushesDynamic) {
    Ground();
    GameObject* pusher = Object("Pusher", {-3, 0.5f, 0});
    Box(pusher);
    Rigidbody* k = Body(pusher, false, true);
    Rigidbody* ball = FreeBody("Ball", {0, 0.5f, 0}, 1);
    ball->useGravity = true;
    for (int i = 0; i < 50; ++i) {
        // Each target builds on the position reached by the previous step: 50 moves of 0.1 m take
        // the pusher from -3 to 2.
        k->MovePosition(k->position() + Vector3(0.1f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-3f);
    // The pusher's front face ends at 2.5, so the ball's centre must be beyond it if it was pushed
    // and not passed through.
    EXPECT_GT(ball->position().x, 2.5f);
}

TEST_F(BodyTest, FieldChangesAtRunTimeTakeEffect) {
    Ground();
    GameObject* o = Object("Stone", {0, 5, 0});
    auto* box = Box(o);
    // This step makes the box known as a static collider first, so adding the body afterwards
    // tests the change of kind.
    Step();
    Rigidbody* rb = Body(o, true);  // a static collider becomes a body
    Step(10);
    EXPECT_LT(o->transform().position().y, 5 - 0.1f);

    rb->isKinematic = true;  // held in place
    const float y = o->transform().position().y;
    Step(10);
    EXPECT_NEAR(o->transform().position().y, y, 1e-5f);
    rb->isKinematic = false;
    Step(100);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);

    // With a half height of 1.5 and its centre at 0.5, the box suddenly reaches 1 m into the
    // ground, and the solver has to lift it out.
    box->size = {1, 3, 1};  // grows: pushed up to rest on its new bottom
    Step(50);
    EXPECT_NEAR(o->transform().position().y, 1.5f, 0.1f);

    Hits* h = o->AddComponent<Hits>();
    box->isTrigger = true;  // now falls through the ground, as a trigger in it
    Step(2);
    // Only the first line is checked, since the second step may add a stay after the enter.
    EXPECT_EQ(h->Take().front(), "Enter:Ground");
}

TEST_F(BodyTest, RegistryAndDescribeExposeTheFields) {
    ComponentRegistry reg;
    RegisterPhysicsComponents(reg);
    for (const char* n : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_TRUE(reg.Has(n)) << n;
    struct Names : FieldVisitor {
        std::vector<std::string> names;
        void Visit(std::string_view n, const FieldRef&) override { names.emplace_back(n); }
    } v;
    CapsuleCollider cap;
    cap.Describe(v);
    // The comparison covers order as well as names, so reordering the fields in Describe fails
    // here too.
    EXPECT_EQ(v.names, (std::vector<std::string>{"isTrigger", "center", "radius", "height", "direction"}));
}

TEST_F(BodyTest, BadMeshDataIsReportedWithThePath) {
    LogCapture log;
    GameObject* o = Object("Terrain", {0, 0, 0});
    auto* m = o->AddComponent<MeshCollider>();
    // Two vertices allow indices 0 and 1 only; the triangle's third index, 2, is the first one out
    // of range.
    m->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    Step();
    EXPECT_TRUE(log.Contains("MeshCollider on 'Terrain': field 'indices' names vertex 2 of 2"));
}

}  // namespace
}  // namespace cordon::test
