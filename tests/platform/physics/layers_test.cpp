// The layer collision matrix: colliders on layers that ignore each other
// neither report nor push; the rest of the scene is untouched.
#include "PhysicsFixture.h"

namespace cordon::test {
namespace {

class LayerTest : public PhysicsTest {
protected:
    PhysicsWorld& physics() { return world.System<PhysicsWorld>(); }
    // A body with a child trigger (an activist's volume) standing in a
    // static trigger and on the ground.
    struct Rider {
        GameObject* root;
        GameObject* volume;
        Hits* hits;
    };
    Rider Activist(const std::string& name, Vector3 pos, int volumeLayer) {
        GameObject* root = Object(name, pos);
        Body(root);
        Sphere(root, 0.4f);
        GameObject* volume = Object(name + "Volume", pos, &root->transform());
        volume->SetLayer(volumeLayer);
        Sphere(volume, 1.0f, true);
        return {root, volume, volume->AddComponent<Hits>()};
    }
};

TEST_F(LayerTest, IgnoredLayersNeverReportOthersStillDo) {
    physics().IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(physics().GetIgnoreLayerCollision(9, 9));
    GameObject* ground = Object("Ground", {0, -0.5f, 0});
    ground->SetLayer(8);
    Box(ground, {20, 1, 20});
    Hits* zone = Zone("Zone", {0, 0.5f, 0});  // layer 0
    Rider a = Activist("A", {0, 0.5f, 0}, 9);
    Step();
    // The volume hears the zone, not the ground it sits in.
    EXPECT_EQ(a.hits->Take(), Lines{"Enter:Zone"});
    EXPECT_EQ(zone->Take(), (Lines{"Enter:A", "Enter:AVolume"}));
}

TEST_F(LayerTest, IgnoredSolidsPassThroughEachOther) {
    physics().IgnoreLayerCollision(3, 4);
    GameObject* floor = Object("Floor", {0, -0.5f, 0});
    floor->SetLayer(3);
    Box(floor, {20, 1, 20});
    GameObject* ghost = Object("Ghost", {0, 1, 0});
    ghost->SetLayer(4);
    Sphere(ghost);
    Body(ghost, true);
    GameObject* ball = Object("Ball", {3, 1, 0});
    Sphere(ball);
    Body(ball, true);
    Step(100);
    EXPECT_LT(ghost->transform().position().y, -5) << "fell through the floor";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on it";
}

TEST_F(LayerTest, ChangingALayerOrTheMatrixJudgesPairsAgain) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    Rider a = Activist("A", {0, 0, 0}, 0);
    a.root->transform().SetPosition({0, 0, 1.2f});  // only the volume reaches the zone
    Step();
    EXPECT_EQ(a.hits->Take(), Lines{"Enter:Zone"});
    physics().IgnoreLayerCollision(0, 9);
    a.volume->SetLayer(9);
    Step();
    EXPECT_EQ(a.hits->Take(), Lines{"Exit:Zone"});
    zone->Take();
    Step();
    EXPECT_TRUE(a.hits->Take().empty());
    physics().IgnoreLayerCollision(0, 9, false);
    Step();
    EXPECT_EQ(a.hits->Take(), Lines{"Enter:Zone"});
    Step();
    EXPECT_EQ(a.hits->Take(), Lines{"Stay:Zone"});
}

TEST_F(LayerTest, OutOfRangeLayersAreRefused) {
    physics().IgnoreLayerCollision(0, 32);
    physics().IgnoreLayerCollision(-1, 0);
    for (int l = 0; l < 32; ++l) EXPECT_FALSE(physics().GetIgnoreLayerCollision(0, l));
}

}  // namespace
}  // namespace cordon::test
