// Escape planning, running on the navigation mesh, arrival and facing.

#include "platform/nav/NavMeshAgent.h"
#include "tests/game/activists/ActivistsFixture.h"

namespace cordon::game::test {
namespace {

// Planning is tested by calling the movement code directly. Running, turning and stopping are
// tested by setting state and look points, then letting fixed steps of 0.02 s act on them.
class MovementTest : public ActivistsFixture {};

// The expected value is an index into points, counting the empty entries too, and point i becomes
// the object named P followed by i.
struct EscapeCase {
    const char* name;
    Vector3 player;
    std::vector<Vector3> points;  // far below: an empty entry
    int expected;                 // -1: no choice
};

// Scores use the weights tested below. With the activist at z 10 and the player at the origin, the
// point at z -40 lies toward the player and is farthest, so it scores 0.25; the point at z 14
// scores 0.75 + 0.25 * 4 / 50 = 0.77 and wins. On a tie the earlier point is kept.
TEST_F(MovementTest, EscapePointChoicePrefersTheFarSideThenDistance) {
    const Vector3 none{0, -1000, 0};
    const EscapeCase cases[] = {
        {"far side beats a nearer flank", {0, 0, 0}, {{10, 0, 10}, {0, 0, 20}}, 1},
        {"far side beats a farther point behind the player", {0, 0, 0}, {{0, 0, -40}, {0, 0, 14}}, 1},
        {"equal scores: the first wins", {0, 0, 0}, {{5, 0, 10}, {-5, 0, 10}}, 0},
        {"player on the activist: the farthest", {0, 0, 10}, {{0, 0, 12}, {0, 0, -10}, {20, 0, 10}}, 1},
        {"empty entries are skipped", {0, 0, 0}, {none, {0, 0, 30}}, 1},
        {"only empty entries: nothing", {0, 0, 0}, {none}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json extra = json::array();
        json targets = json::array();
        for (size_t i = 0; i < c.points.size(); ++i) {
            // A null target takes the empty entry's place in the list, so the later points keep
            // their index and name.
            if (c.points[i] == none) {
                targets.push_back(nullptr);
                continue;
            }
            extra.push_back(At(Node("P" + std::to_string(i)), c.points[i]));
            targets.push_back("P" + std::to_string(i));
        }
        ActivistSpec s;
        s.movement = {{"_escapeTargets", targets}};
        extra.push_back(ActivistJson(s));
        ASSERT_TRUE(LoadWith(extra));
        // Called without a step in between, so the choice rests on this player position alone.
        movement().UpdateEscapeTarget(c.player);
        if (c.expected < 0)
            EXPECT_FALSE(movement()._target);
        else
            EXPECT_EQ(movement()._target.Get(), Obj("P" + std::to_string(c.expected)));
    }
}

// The arguments are the activist's position, the direction to the player, the point and the
// farthest distance. The direction share is 1 straight away from the player, 0 toward him and a
// half sideways, which gives 0.75 * 0.5 = 0.375. Toward him at half the farthest distance leaves
// 0.25 * 0.5 = 0.125. A farthest distance of zero must not be divided by.
TEST_F(MovementTest, ScoreWeighsDirectionThreeQuartersAndDistanceOneQuarter) {
    // Straight away from the player, the only (so the farthest) point.
    EXPECT_FLOAT_EQ(EnemyMovement::EscapeScore({0, 0, 0}, {0, 0, -1}, {0, 0, 10}, 10), 1.0f);
    // Toward the player, half the farthest distance.
    EXPECT_FLOAT_EQ(EnemyMovement::EscapeScore({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, 10), 0.125f);
    // Sideways; no distance share without a farthest distance.
    EXPECT_NEAR(EnemyMovement::EscapeScore({0, 0, 0}, {0, 0, 1}, {5, 0, 0}, 0), 0.375f, 1e-6);
}

// The box is 1 m high and centred at -0.5, so its top lies at height 0, where the activists and
// escape points stand. It reaches 30 m each way, which covers points as far out as 25.
json Ground() {
    return Node("Ground", json::array({Comp("NavMeshSource", {{"size", {60, 1, 60}}, {"center", {0, -0.5, 0}}}),
                                       Comp("NavMeshSurface", {{"cellSize", 0.3}, {"agentRadius", 0.3}})}));
}

TEST_F(MovementTest, AnActivistRunsToTheEscapePointOnTheMeshAndStandsAgain) {
    ActivistSpec s;
    s.position = {0, 0, 5};
    s.agent = true;
    s.ai = {{"_characterEscapeDetectionRange", 8}};
    s.movement = {
        {"_escapeTargets", {"Away", "Toward"}}, {"_runSpeed", 4}, {"_stopDistance", 0.5}, {"_rotationSpeed", 5}};
    ASSERT_TRUE(LoadWith({Ground(), At(Node("Away"), {0, 0, 20}), At(Node("Toward"), {0, 0, -20}), ActivistJson(s)}));
    auto* agent = Get<NavMeshAgent>("Activist");
    // The agent only plans the path. If it also wrote the position, it would compete with the body
    // that carries the activist.
    EXPECT_FALSE(agent->updatePosition);
    FixedSteps(5);
    ASSERT_TRUE(ai().IsRunning);
    EXPECT_EQ(movement()._target.Get(), Obj("Away"));
    FixedSteps(50);
    EXPECT_GT(Obj("Activist")->transform().position().z, 6.0f) << "the body, not the agent, moves the activist";
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{0, 0, 1}), 0.9f);
    // Fifteen metres at speed 4 take about 4 s; the limit of 600 steps, 12 s, only keeps a stuck
    // run from looping forever.
    for (int i = 0; i < 600 && ai().IsRunning; ++i) FixedSteps(1);
    EXPECT_FALSE(ai().IsRunning);
    EXPECT_FALSE(ai().EscapeActive);
    // Arrival clears the target as well as the flags, so nothing is left to run to.
    EXPECT_FALSE(movement()._target);
    EXPECT_NEAR(Obj("Activist")->transform().position().z, 20, 1.0);
    // Standing, it turns back toward the officer's look point.
    refs().CharacterLookAt->transform().SetPosition({0, 0, 0});
    FixedSteps(100);
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{0, 0, -1}), 0.95f);
}

TEST_F(MovementTest, AStandingActivistFacesTheVehicleOnlyWhileTheOfficerDrives) {
    ActivistSpec s;
    // A high turning speed lets 20 steps, 0.4 s, complete each turn.
    s.movement = {{"_rotationSpeed", 50}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    refs().CharacterLookAt->transform().SetPosition({0, 0, 0});  // behind (-z)
    refs().VehicleLookAt->transform().SetPosition({10, 0, 10});  // to the right (+x)
    FixedSteps(20);
    EXPECT_EQ(movement()._lookTarget.Get(), refs().CharacterLookAt.Get());
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{0, 0, -1}), 0.99f);
    vehicle().bVehicleControlActive = true;
    FixedSteps(20);
    EXPECT_EQ(movement()._lookTarget.Get(), refs().VehicleLookAt.Get());
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{1, 0, 0}), 0.99f);
    // Within 0.1 m horizontally of the look point: no turn at all.
    refs().VehicleLookAt->transform().SetPosition({0.05f, 3, 10.05f});
    // The look point is now about 0.07 m away horizontally. Its height of 3 does not count, so the
    // rotation has to stay as it was.
    const Quaternion before = Obj("Activist")->transform().rotation();
    FixedSteps(10);
    EXPECT_NEAR(math::Angle(before, Obj("Activist")->transform().rotation()), 0, 1e-3);
}

TEST_F(MovementTest, AStandingActivistFacingTheOfficerLetsItsBodySleepUntilHeMoves) {
    ActivistSpec s;
    s.movement = {{"_rotationSpeed", 5}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    auto* rb = Get<Rigidbody>("Activist");
    refs().CharacterLookAt->transform().SetPosition({0, 0, 0});  // behind (-z)
    // Five seconds are enough to finish the turn and fall asleep, which requires that the turning
    // leaves the body alone once it faces the officer.
    FixedSteps(250);
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{0, 0, -1}), 0.999f);
    EXPECT_TRUE(rb->IsSleeping()) << "turned to face him, it stands still";
    refs().CharacterLookAt->transform().SetPosition({10, 0, 10});  // to the right (+x)
    // Moving a look point touches no body, so the movement code itself has to wake this one.
    FixedSteps(1);
    EXPECT_FALSE(rb->IsSleeping());
    FixedSteps(100);
    EXPECT_GT(math::Dot(Obj("Activist")->transform().forward(), Vector3{1, 0, 0}), 0.99f);
}

TEST_F(MovementTest, StopSwitchesTheAgentOffForGood) {
    ActivistSpec s;
    s.agent = true;
    s.ai = {{"_characterEscapeDetectionRange", 12}};
    s.movement = {{"_escapeTargets", {"Away"}}, {"_runSpeed", 4}};
    ASSERT_TRUE(LoadWith({Ground(), At(Node("Away"), {0, 0, 25}), ActivistJson(s)}));
    FixedSteps(10);
    ASSERT_TRUE(ai().IsRunning);
    // Set directly, with no death trigger involved, to test how the movement reacts to the flag
    // alone.
    ai().DeathActive = true;
    FixedSteps(1);
    EXPECT_FALSE(Get<NavMeshAgent>("Activist")->enabled());
    // Taken after the agent is off. At speed 4 a run that went on would cover about 4 m in the
    // next second.
    const Vector3 at = Obj("Activist")->transform().position();
    FixedSteps(50);
    EXPECT_NEAR(math::Distance(at, Obj("Activist")->transform().position()), 0, 0.01);
    EXPECT_FALSE(ai().IsRunning);
}

}  // namespace
}  // namespace cordon::game::test
