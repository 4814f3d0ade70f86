// Overlap, ray, line and sphere-cast queries.
#include "PhysicsFixture.h"

namespace cordon::test {
namespace {

class QueryTest : public PhysicsTest {};

// The sphere at x = 0.5 with radius 0.6 spans -0.1 to 1.1, so Far at x = 10 stays out. The lists
// are compared in order: Fire has to come first.
TEST_F(QueryTest, OverlapSphereIncludesTriggersByDefault) {
    Zone("Fire", {0, 0, 0});
    GameObject* wall = Object("Wall", {1.5f, 0, 0});
    Box(wall);
    GameObject* far = Object("Far", {10, 0, 0});
    Box(far);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    // No step yet: the query syncs what was added this frame.
    EXPECT_EQ(names(OverlapSphere(world, {0.5f, 0, 0}, 0.6f)), (std::vector<std::string>{"Fire", "Wall"}));
    EXPECT_EQ(names(OverlapSphere(world, {0.5f, 0, 0}, 0.6f, false)), std::vector<std::string>{"Wall"});
    wall->SetActive(false);
    EXPECT_EQ(names(OverlapSphere(world, {0.5f, 0, 0}, 0.6f)), std::vector<std::string>{"Fire"});
    // No step runs after this move either; finding Far at the origin shows that a query picks up
    // moved transforms too.
    far->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(names(OverlapSphere(world, {0, 0, 0}, 0.1f)), (std::vector<std::string>{"Fire", "Far"}));
}

TEST_F(QueryTest, RaycastSkipsTriggersUnlessAsked) {
    Zone("Fog", {0, 0, 5});
    GameObject* wall = Object("Wall", {0, 0, 10});
    Box(wall, {4, 4, 1});
    RaycastHit hit;
    // The direction has length 2, yet the distance must be in world units: the wall is 1 deep
    // around z = 10, so its near face is at 9.5.
    ASSERT_TRUE(Raycast(world, {0, 0, 0}, {0, 0, 2}, 100, &hit));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    ASSERT_TRUE(Raycast(world, {0, 0, 0}, {0, 0, 1}, 100, &hit, true));
    EXPECT_EQ(hit.gameObject()->name(), "Fog");
    EXPECT_FALSE(Raycast(world, {0, 0, 0}, {0, 0, 1}, 9, &hit));
    EXPECT_FALSE(Raycast(world, {0, 0, 0}, {0, 0, 0}, 100, &hit));
    EXPECT_EQ(RaycastAll(world, {0, 0, 0}, {0, 0, 1}, 100, true).size(), 2u);

    EXPECT_TRUE(Linecast(world, {0, 0, 0}, {0, 0, 20}, &hit));
    EXPECT_FALSE(Linecast(world, {0, 0, 0}, {0, 0, 9}));

    // The distance is how far the sphere's centre travels: the face at 9.5 less the radius 0.5
    // gives 9.0.
    ASSERT_TRUE(SphereCast(world, {1.8f, 0, 0}, 0.5f, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
}

// A batch is a promise that nothing changes between its queries; the test
// breaks it on purpose to see that only the first query synced.
TEST_F(QueryTest, AQueryBatchSyncsAtItsFirstQueryOnly) {
    GameObject* wall = Object("Wall", {0, 0, 10});
    Box(wall, {4, 4, 1});
    auto& pw = world.System<PhysicsWorld>();
    {
        PhysicsWorld::QueryBatch batch(pw);
        EXPECT_TRUE(Linecast(world, {0, 0, 0}, {0, 0, 20}));  // made this frame: synced now
        wall->transform().SetPosition({0, 0, 30});
        EXPECT_TRUE(Linecast(world, {0, 0, 0}, {0, 0, 20}));
        {
            PhysicsWorld::QueryBatch inner(pw);
            // This line would cross the moved wall, so the miss shows that opening a nested batch
            // brings no sync either.
            EXPECT_FALSE(Linecast(world, {0, 0, 25}, {0, 0, 40}));
        }
        EXPECT_TRUE(Linecast(world, {0, 0, 0}, {0, 0, 20}));  // the inner end left it open
    }
    // With the outer batch gone the next query syncs: the wall's near face is now at 29.5, beyond
    // the first line and within the second.
    EXPECT_FALSE(Linecast(world, {0, 0, 0}, {0, 0, 20}));
    EXPECT_TRUE(Linecast(world, {0, 0, 25}, {0, 0, 40}));
}

TEST_F(QueryTest, RaycastCanIgnoreABody) {
    GameObject* car = Object("Car", {0, 1, 0});
    Box(car);
    Rigidbody* rb = Body(car);
    Box(Object("Road", {0, -0.5f, 0}), {10, 1, 10});
    RaycastHit hit;
    ASSERT_TRUE(Raycast(world, {0, 2, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.gameObject(), car);
    // Passing the car's body leaves its collider out, so the ray goes on to the road, whose top is
    // at y = 0.
    ASSERT_TRUE(Raycast(world, {0, 2, 0}, {0, -1, 0}, 10, &hit, false, rb));
    EXPECT_EQ(hit.gameObject()->name(), "Road");
}

TEST_F(QueryTest, MeshColliderPrimitivesAndScale) {
    GameObject* floor = Object("Floor", {0, 0, 0});
    floor->transform().SetLocalScale({2, 1, 2});
    floor->AddComponent<MeshCollider>()->SetPrimitive(MeshPrimitive::Plane);
    RaycastHit hit;
    ASSERT_TRUE(Raycast(world, {9, 5, 9}, {0, -1, 0}, 10, &hit));  // inside the 20 x 20 scaled plane
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    // Half of 20 is 10, so x = 9 lands on the plane and x = 11 falls past its edge.
    EXPECT_FALSE(Raycast(world, {11, 5, 0}, {0, -1, 0}, 10, &hit));
}

}  // namespace
}  // namespace cordon::test
