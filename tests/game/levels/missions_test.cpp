// Every shipped mission can be won as placed: its targets count what stands
// in the city, every activist has escape routes on the baked streets, and
// the hazards stand in the open. The levels grow harder one after another.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "game/activists/ActivistTriggers.h"
#include "game/activists/EnemyAI.h"
#include "game/activists/EnemyMovement.h"
#include "game/activists/FireExtinguishingManagerV2.h"
#include "game/mission/LevelManager.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {
namespace {

// What one loaded mission scene holds. The zeros also serve as the starting point that the first
// level is compared with in the difficulty test.
struct Placement {
    int activists = 0, fires = 0, barricades = 0, zones = 0;
    std::set<std::string> kinds;
};

class MissionsTest : public cordon::test::SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    std::string SceneName(int level) { return "Mission0" + std::to_string(level); }

    Placement Count() {
        Placement p;
        for (auto* ai : world().FindObjectsOfType<EnemyAI>(true)) {
            ++p.activists;
            // The molotov flag is looked at first, so an activist with both flags counts as
            // "molotov"; one with neither counts as "stone". The set therefore never holds more
            // than three kinds.
            p.kinds.insert(ai->_molotovActive ? "molotov" : ai->_fireworkActive ? "firework" : "stone");
        }
        p.fires = static_cast<int>(world().FindObjectsOfType<FireExtinguishingManagerV2>(true).size());
        // Colliders are counted, not objects: a barricade object with two colliders would add two
        // to the number compared with the level's target.
        for (auto* c : world().FindObjectsOfType<Collider>(true))
            if (c->gameObject().CompareTag("activist_Barricade")) ++p.barricades;
        p.zones = static_cast<int>(world().FindObjectsOfType<ActivistBarricadeContactManager>(true).size());
        return p;
    }

    // On the streets: the ground below the point is on the mesh.
    bool OnMesh(const Vector3& p) {
        NavMeshHit hit;
        // The height is dropped before the query, because an object's origin may lie above the
        // street by more than the 0.5 search distance. A point at y 1.2 is looked up at y 0.
        return world().System<NavSystem>().SamplePosition({p.x, 0, p.z}, 0.5f, hit);
    }
};

TEST_P(MissionsTest, TargetsCountWhatIsPlacedAndEveryActivistCanFlee) {
    const int level = GetParam();
    ASSERT_TRUE(LoadSceneByName(SceneName(level)));
    Step(2);
    const Placement placed = Count();
    const LevelManager& lm = *LevelManager::Instance();
    // Both activist targets must equal the full count: with 12 placed, a target of 13 could not be
    // met and one of 11 would leave one over.
    EXPECT_EQ(lm.MaxActivist, placed.activists);
    EXPECT_EQ(lm.MaxActivistDetention, placed.activists);
    EXPECT_EQ(lm.MaxFire, placed.fires);
    EXPECT_EQ(lm.MaxActivistBarricade, placed.barricades);
    EXPECT_GE(placed.zones, 1);

    const auto& nav = world().System<NavSystem>();
    bool someRunTurns = false;
    for (auto* move : world().FindObjectsOfType<EnemyMovement>(true)) {
        const std::string name = move->gameObject().name();
        const Vector3 from = move->transform().position();
        EXPECT_TRUE(OnMesh(from)) << name << " stands off the streets";
        ASSERT_FALSE(move->_escapeTargets.empty()) << name;
        for (const auto& target : move->_escapeTargets) {
            // Stops the test here, since the next line dereferences the target.
            ASSERT_TRUE(target) << name << " has an empty escape point";
            const Vector3 to = target->transform().position();
            NavMeshPath path;
            // The order matters: the last corner is read only once a complete path is known. The
            // path may end short of the target, but by no more than the activist's own stop
            // distance.
            EXPECT_TRUE(nav.CalculatePath(from, to, path) && path.status == NavMeshPathStatus::PathComplete &&
                        math::Distance(path.corners.back(), to) <= move->_stopDistance)
                << name << " cannot reach " << target->name();
            // The corners include both ends, so a straight run has two and a third means a turn.
            someRunTurns = someRunTurns || path.corners.size() > 2;
        }
    }
    // The first mission's few activists flee across the open square.
    EXPECT_TRUE(someRunTurns || level == 1) << "no escape goes round anything";

    // Fires and barricades stand in the open, where the vehicle reaches them.
    for (auto* fire : world().FindObjectsOfType<FireExtinguishingManagerV2>(true))
        EXPECT_TRUE(OnMesh(fire->transform().position())) << fire->gameObject().name();
    for (auto* zone : world().FindObjectsOfType<ActivistBarricadeContactManager>(true))
        EXPECT_TRUE(OnMesh(zone->transform().position())) << zone->gameObject().name();
    for (auto* c : world().FindObjectsOfType<Collider>(true)) {
        if (!c->gameObject().CompareTag("activist_Barricade")) continue;
        EXPECT_TRUE(OnMesh(c->transform().position())) << c->gameObject().name();
    }

    // Nothing of the placement complains once the mission runs.
    StepSeconds(1);
    // Leaving off the first letter matches both "Error" and "error".
    for (const auto& line : log().Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

// Hand-in points stand near the action: the activists' starts and their
// escape points lie on average within 35 m (straight) of the nearest hand-in
// point, and in the largest mission carrying every activist from where it
// stands to its nearest hand-in point and walking back, along the mesh, is
// at most 8 minutes at the officer's speed. No hand-in point lies where an
// activist starts or flees to, or it would take one in that nobody carried.
TEST_P(MissionsTest, HandInPointsStandNearTheActivists) {
    const int level = GetParam();
    ASSERT_TRUE(LoadSceneByName(SceneName(level)));
    Step(2);
    std::vector<Vector3> points;
    for (auto* point : world().FindObjectsOfType<PlayerDetentionManagerV2>(true))
        points.push_back(point->transform().position());
    ASSERT_GE(points.size(), 2u);
    auto flat = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
    auto nearest = [&](Vector3 p) {
        Vector3 best = points[0];
        for (const Vector3& q : points)
            if (flat(p, q) < flat(p, best)) best = q;
        return best;
    };
    const auto& nav = world().System<NavSystem>();
    auto walk = [&](Vector3 from, Vector3 to) {
        NavMeshPath path;
        EXPECT_TRUE(nav.CalculatePath(from, to, path) && path.status == NavMeshPathStatus::PathComplete)
            << "no walk from " << from.x << ", " << from.z << " to the hand-in point at " << to.x << ", " << to.z;
        float length = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) length += flat(path.corners[i - 1], path.corners[i]);
        return length;
    };

    std::vector<Vector3> starts, escapes;
    for (auto* move : world().FindObjectsOfType<EnemyMovement>(true)) {
        starts.push_back(move->transform().position());
        for (const auto& target : move->_escapeTargets) {
            const Vector3 p = target->transform().position();
            if (std::none_of(escapes.begin(), escapes.end(), [&](Vector3 q) { return flat(p, q) < 0.01f; }))
                escapes.push_back(p);
        }
    }
    float sum = 0, carried = 0;
    for (const auto* list : {&starts, &escapes})
        for (const Vector3& p : *list) {
            sum += flat(p, nearest(p));
            EXPECT_GT(flat(p, nearest(p)), 4)
                << "an activist stands or flees into a hand-in point at " << p.x << ", " << p.z;
        }
    for (const Vector3& p : starts) carried += 2 * walk(p, nearest(p));
    const float average = sum / static_cast<float>(starts.size() + escapes.size());
    EXPECT_LE(average, 35) << SceneName(level);

    GameObject* officer = world().Find("PlayerCharacter");
    ASSERT_NE(officer, nullptr);
    const auto* body = officer->GetComponentInChildren<ThirdPersonCharacter>();
    ASSERT_NE(body, nullptr);
    const float minutes = carried / (body->moveSpeed * body->moveSpeedMultiplier) / 60;
    if (level == 5) { EXPECT_LE(minutes, 8); }
    std::printf("%s: %.1f m on average to the nearest hand-in point, %.1f min of carrying\n", SceneName(level).c_str(),
                static_cast<double>(average), static_cast<double>(minutes));
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionsTest, ::testing::Values(1, 2, 3, 4, 5));

// Borrows the scene names and the counting. Its test goes through the levels itself and must not
// call GetParam, which has no value under TEST_F.
class DifficultyTest : public MissionsTest {};

TEST_F(DifficultyTest, LevelsGrowToTheLargestMission) {
    Placement last;
    int lastReward = 0;
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(LoadSceneByName(SceneName(level)));
        const Placement p = Count();
        // Activists and reward must rise at each level, while fires and barricades may stay equal.
        // As the first comparison is with zero, level 1 needs at least one activist and some
        // reward.
        EXPECT_GT(p.activists, last.activists);
        EXPECT_GE(p.fires, last.fires);
        EXPECT_GE(p.barricades, last.barricades);
        EXPECT_GT(LevelManager::Instance()->RewardMoney, lastReward);
        last = p;
        lastReward = LevelManager::Instance()->RewardMoney;
    }
    // After the loop this is level 5, the only one held to these minimum sizes.
    EXPECT_GE(last.activists, 30);
    EXPECT_EQ(last.kinds.size(), 3u);
    EXPECT_GE(last.fires, 10);
    EXPECT_GE(last.zones, 3);
}

}  // namespace
}  // namespace cordon::game::test
