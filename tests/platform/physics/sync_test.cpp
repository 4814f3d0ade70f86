// The sync walks the members only when something may have changed: what code
// changes while nothing else moves must still reach the next query or step.
#include "PhysicsFixture.h"

#include <functional>

namespace cordon::test {
namespace {

class SyncTest : public PhysicsTest {};

// Sets a float field by its name, as scene data does.
struct SetFloat : FieldVisitor {
    std::string_view name;
    float value;
    SetFloat(std::string_view n, float v) : name(n), value(v) {}
    void Visit(std::string_view n, const FieldRef& f) override {
        if (n == name && f.kind == FieldKind::Float) *static_cast<float*>(f.ptr) = value;
    }
};

TEST_F(SyncTest, AFieldWrittenInAStillSceneReachesTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> edit;
        float distance;       // of a ray from the origin along +z; 0: no hit
        bool sphere = false;  // the wall is a sphere, else a box
    };
    const Case cases[] = {
        {"box size",
         [](GameObject& o) {
             o.GetComponent<BoxCollider>()->size = {4, 4, 3};
         },
         8.5f},
        {"sphere radius", [](GameObject& o) { o.GetComponent<SphereCollider>()->radius = 2; }, 8, true},
        {"radius through Describe",
         [](GameObject& o) {
             SetFloat set("radius", 2);
             o.GetComponent<SphereCollider>()->Describe(set);
         },
         8, true},
        {"trigger", [](GameObject& o) { o.GetComponent<BoxCollider>()->isTrigger = true; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* wall = w.CreateObject("Wall");
        wall->transform().SetPosition({0, 0, 10});
        if (c.sphere)
            wall->AddComponent<SphereCollider>()->radius = 1;
        else
            wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
        w.StepFrames(3, kDt);  // synced, and nothing moves from here on
        RaycastHit hit;
        ASSERT_TRUE(Raycast(w, {0, 0, 0}, {0, 0, 1}, 20, &hit));
        c.edit(*wall);
        const bool hits = Raycast(w, {0, 0, 0}, {0, 0, 1}, 20, &hit);
        EXPECT_EQ(hits, c.distance > 0);
        if (hits) { EXPECT_NEAR(hit.distance, c.distance, 1e-3f); }
    }
}

TEST_F(SyncTest, RidersGoWhereTheStepTakesTheirBody) {
    // Triggers riding a body that only the step moves, on its own object
    // and on a child, run through zones ahead of it.
    Hits* low = Zone("Low", {0, 0, 3});
    Hits* high = Zone("High", {0, 3, 3});
    GameObject* o = Object("Runner", {0, 0, 0});
    Box(o, {0.4f, 0.4f, 0.4f}, true);
    GameObject* child = Object("Volume", {0, 3, 0}, &o->transform());
    Sphere(child, 0.3f, true);
    Rigidbody* rb = Body(o);
    Step();
    rb->SetVelocity({0, 0, 5});
    Step(40);
    ASSERT_GT(o->transform().position().z, 3);
    const auto first = [](Hits* h) { return h->lines.empty() ? std::string("nothing") : h->lines.front(); };
    EXPECT_EQ(first(low), "Enter:Runner");
    EXPECT_EQ(first(high), "Enter:Volume");
}

TEST_F(SyncTest, ABodyInsideAMovingBodyFollowsIt) {
    GameObject* parent = Object("Carrier", {0, 5, 0});
    Sphere(parent);
    Body(parent, true);
    GameObject* inner = Object("Passenger", {3, 5, 0}, &parent->transform());
    Sphere(inner);
    Rigidbody* innerBody = Body(inner, false, true);
    Step(20);
    const float y = parent->transform().position().y;
    ASSERT_LT(y, 4.5f);
    Step();  // the step's sync placed the inner body where the carrier had taken it
    EXPECT_NEAR(innerBody->position().y, y, 1e-4f);
}

TEST_F(SyncTest, AMoveAskedForInAStillSceneIsMade) {
    GameObject* o = Object("Gate", {0, 0, 0});
    Box(o);
    Rigidbody* rb = Body(o, false, true);
    Step(3);
    rb->MovePosition({0, 0, 4});
    Step();
    EXPECT_TRUE(Linecast(world, {-2, 0, 4}, {2, 0, 4}));
    EXPECT_FALSE(Linecast(world, {-2, 0, 0}, {2, 0, 0}));
}

}  // namespace
}  // namespace cordon::test
