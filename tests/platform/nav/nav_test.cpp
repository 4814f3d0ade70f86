// Navigation: baking, data sets, agents planning and following paths.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

// Fifty steps make one second, so a loop count such as 50 * 10 below means ten seconds.
constexpr float kDt = 1.0f / 50.0f;

// Distance on the ground plane. Height is left out, so a small gap between the mesh and the floor
// does not count as an error.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 20 floor, its top at y = 0, centred on the origin; optional walls.
class NavTest : public ::testing::Test {
protected:
    // The position is the centre of the box: the floor in Bake() is 0.2 high and sits at y = -0.1,
    // which puts its top at 0.
    GameObject* AddSource(const Vector3& pos, const Vector3& size, NavArea area) {
        GameObject* o = world.CreateObject("Source");
        o->transform().SetPosition(pos);
        auto* s = o->AddComponent<NavMeshSource>();
        s->size = size;
        s->area = area;
        return o;
    }
    void AddWall(const Vector3& pos, const Vector3& size) { AddSource(pos, size, NavArea::NotWalkable); }
    // Bakes every source so far with a surface, as a scene load does.
    NavMeshSurface* Bake() {
        // The bake runs when the batch ends, not when the surface is added, so the floor and the
        // walls are all in place by then. Walls must be added before this call.
        world.BeginBatch();
        AddSource({0, -0.1f, 0}, {20, 0.2f, 20}, NavArea::Walkable);
        surface = world.CreateObject("Surface")->AddComponent<NavMeshSurface>();
        world.EndBatch();
        return surface;
    }
    // The position is set before the component is added, so the agent starts out where it should
    // stand. Tests read isOnNavMesh() right away, without a step, which needs the mesh to be baked
    // first.
    NavMeshAgent* MakeAgent(const Vector3& at) {
        GameObject* o = world.CreateObject("Agent");
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent's speed settles near zero, or `seconds` pass.
    void RunUntilStopped(NavMeshAgent* a, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            world.Step(kDt);
            // The first half second does not count, because an agent that has not yet sped up is
            // also near zero. A pending path counts as busy. Running out of time is not reported,
            // so callers check the final position themselves.
            if (t > 0.5f && !a->pathPending() && math::Magnitude(a->velocity()) < 1e-3f) return;
        }
    }

    World world;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, AgentReachesGoalWithPathPendingUntilPlanned) {
    Bake();
    ASSERT_TRUE(surface->instance().valid());
    NavMeshAgent* a = MakeAgent({-8, 0, -8});
    EXPECT_TRUE(a->isOnNavMesh());
    // Infinity stands for an unknown distance, both with no path at all and while one is still
    // being planned.
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());

    // This only places the request; the path itself is planned during the next Step, which is why
    // hasPath() is still false below.
    ASSERT_TRUE(a->SetDestination({8, 0, 8}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());

    world.Step(kDt);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // The way is clear, so the path is one diagonal: 16 along x and 16 along z give about 22.6.
    EXPECT_NEAR(a->remainingDistance(), std::sqrt(2.0f) * 16, 0.5f);
    EXPECT_GT(math::Magnitude(a->desiredVelocity()), 3.0f);

    RunUntilStopped(a, 15);
    EXPECT_LT(Flat(a->transform().position(), {8, 0, 8}), 0.1f);
    EXPECT_LT(a->remainingDistance(), 0.1f);
    // Turned to face the way it walked (north-east).
    EXPECT_NEAR(a->transform().eulerAngles().y, 45, 5);
}

struct BrakeCase {
    float stoppingDistance;
};
// Runs the braking check once for each stopping distance in the list below, 0 and 2.
class NavBrakeTest : public NavTest, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(NavBrakeTest, VelocityDecaysToRestAtStoppingDistance) {
    Bake();
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    a->stoppingDistance = GetParam().stoppingDistance;
    a->SetDestination({8, 0, 0});
    float peak = 0, last = 0;
    bool rising = true, slowedSmoothly = true;
    for (int i = 0; i < 50 * 10; ++i) {
        world.Step(kDt);
        const float v = math::Magnitude(a->velocity());
        peak = std::max(peak, v);
        if (v < last - 1e-4f) rising = false;
        // Once braking starts, speed never picks up again.
        else if (!rising && v > last + 1e-4f)
            slowedSmoothly = false;
        last = v;
    }
    EXPECT_NEAR(peak, a->speed, 0.05f);
    EXPECT_TRUE(slowedSmoothly);
    EXPECT_LT(last * last, 0.05f * 0.01f);
    EXPECT_NEAR(Flat(a->transform().position(), {8, 0, 0}), GetParam().stoppingDistance, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Distances, NavBrakeTest, ::testing::Values(BrakeCase{0}, BrakeCase{2}));

TEST_F(NavTest, PathGoesAroundAWallAndPartialPathEndsNearestAnEnclosedGoal) {
    // A wall across the middle with a gap at its north end, and a closed pen
    // around (-6, 0, 6) whose east wall is nearest the goal (-5, 0, 6).
    AddWall({0, 1, -2}, {0.4f, 2, 16});
    // The pen walls are 4.4 long and stand 2 from its middle, so they overlap at the corners and
    // leave no gap to slip through.
    AddWall({-6, 1, 8}, {4.4f, 2, 0.4f});
    AddWall({-6, 1, 4}, {4.4f, 2, 0.4f});
    AddWall({-8, 1, 6}, {0.4f, 2, 4.4f});
    AddWall({-4, 1, 6}, {0.4f, 2, 4.4f});
    Bake();

    NavMeshPath around;
    ASSERT_TRUE(world.System<NavSystem>().CalculatePath({-5, 0, -5}, {5, 0, -5}, around));
    EXPECT_EQ(around.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(around.corners.size(), 3u);  // a turn past the wall's end
    // The middle wall runs from z = -10 to z = 6, so the first turn has to lie near or beyond 6.
    // The limit of 5.5 allows for a coarse mesh edge.
    EXPECT_GT(around.corners[1].z, 5.5f);

    NavMeshAgent* a = MakeAgent({5, 0, 6});
    // The goal stands on floor inside the pen, so the request is accepted. That it cannot be
    // reached shows only in pathStatus() once the path is planned.
    ASSERT_TRUE(a->SetDestination({-5, 0, 6}));
    world.Step(kDt);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    RunUntilStopped(a, 20);
    // The outer face of the east wall is at x = -4 + 0.2 = -3.8, and the agent's centre stops
    // about one radius further east.
    const Vector3 end = a->transform().position();
    // Against the pen's east wall, outside it: the reachable point nearest the goal.
    EXPECT_NEAR(end.x, -4 + 0.2f + a->radius, 0.35f);
    EXPECT_NEAR(end.z, 6, 0.5f);
}

TEST_F(NavTest, DestinationsThatCannotBeUsedAreSafeNoOps) {
    Bake();
    NavMeshAgent* onMesh = MakeAgent({0, 0, 0});
    NavMeshAgent* offMesh = MakeAgent({60, 0, 60});
    NavMeshAgent* disabled = MakeAgent({1, 0, 1});
    disabled->SetEnabled(false);
    EXPECT_FALSE(offMesh->isOnNavMesh());
    EXPECT_FALSE(disabled->isOnNavMesh());

    struct Case {
        NavMeshAgent* agent;
        Vector3 target;
    } cases[] = {{onMesh, {50, 0, 50}}, {onMesh, {0, 30, 0}}, {offMesh, {0, 0, 0}}, {disabled, {0, 0, 0}}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.agent->SetDestination(c.target));
        EXPECT_FALSE(c.agent->pathPending());
        EXPECT_FALSE(c.agent->hasPath());
        EXPECT_EQ(c.agent->remainingDistance(), std::numeric_limits<float>::infinity());
    }
    world.StepFrames(10, kDt);
    EXPECT_EQ(math::Magnitude(onMesh->velocity()), 0);
    EXPECT_EQ(offMesh->transform().position(), Vector3(60, 0, 60));

    // The same refused destination is taken once the mesh or the search
    // reaches it, and refused again when the mesh goes.
    NavSystem& nav = world.System<NavSystem>();
    const NavMeshDataInstance far = nav.AddNavMeshData(surface->navMeshData(), {50, 0, 50});
    ASSERT_TRUE(far.valid());
    EXPECT_TRUE(onMesh->SetDestination({50, 0, 50}));
    ASSERT_TRUE(nav.RemoveNavMeshData(far));
    EXPECT_FALSE(onMesh->SetDestination({50, 0, 50}));
    nav.searchExtents.y = 40;
    EXPECT_TRUE(onMesh->SetDestination({0, 30, 0}));
    nav.searchExtents.y = 4;
    EXPECT_FALSE(onMesh->SetDestination({0, 30, 0}));
    onMesh->ResetPath();

    // A path that was there is dropped by ResetPath, and the distance is unknown again.
    ASSERT_TRUE(onMesh->SetDestination({5, 0, 0}));
    world.Step(kDt);
    EXPECT_TRUE(onMesh->hasPath());
    onMesh->ResetPath();
    EXPECT_FALSE(onMesh->hasPath());
    EXPECT_EQ(onMesh->remainingDistance(), std::numeric_limits<float>::infinity());
}

// What a rigid-body character does: each physics step it sets the destination,
// follows the agent's desired velocity with its own body, and tells the agent
// where the body really is.
class BodyFollower : public Component {
    CORDON_COMPONENT(BodyFollower)
public:
    NavMeshAgent* agent = nullptr;
    Vector3 goal{0}, bodyVelocity{0};
    bool arrived = false;
    int setCalls = 0;
    void FixedUpdate() override {
        if (arrived) return;
        // Setting the same goal on each step must not keep the agent from getting on with its
        // path; the test expects more than 50 accepted calls and still an arrival.
        if (agent->SetDestination(goal)) ++setCalls;
        const Vector3 d = agent->desiredVelocity();
        // Closes half the gap to the wanted velocity on each step: from rest toward 4 it goes 2,
        // 3, 3.5. The y part is blended with itself and so stays unchanged.
        bodyVelocity = math::Lerp(bodyVelocity, Vector3{d.x, bodyVelocity.y, d.z}, 0.5f);
        transform().SetPosition(transform().position() + bodyVelocity * world().time().deltaTime());
        // With updatePosition off, the agent's simulated position would drift away from the body
        // unless the real one is handed back after each move.
        agent->SetNextPosition(transform().position());
        const Vector3 v = agent->velocity();
        // Being near is not enough: a body passing the goal at speed has not arrived. A squared
        // speed under 0.05 means less than about 0.22 units a second.
        if (!agent->pathPending() && agent->remainingDistance() <= 1.0f && glm::dot(v, v) < 0.05f) arrived = true;
    }
};

TEST_F(NavTest, PlannerOnlyAgentLeavesTheTransformToTheGame) {
    Bake();
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    a->updatePosition = false;
    a->updateRotation = false;

    // On its own, the agent's simulated position walks while the transform stays.
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    world.StepSeconds(1, kDt);
    EXPECT_EQ(a->transform().position(), Vector3(-8, 0, 0));
    // From a start at -8, this asks for more than 1.5 units of simulated walking within the
    // second.
    EXPECT_GT(a->nextPosition().x, -6.5f);
    // Brings the simulated position back to the transform and then drops the path, so the follower
    // below starts with both in the same place.
    a->SetNextPosition({-8, 0, 0});
    EXPECT_NEAR(a->nextPosition().x, -8, 1e-3f);
    a->ResetPath();

    auto* body = a->gameObject().AddComponent<BodyFollower>();
    body->agent = a;
    body->goal = {8, 0, 3};
    // Ends on arrival, or after 15 simulated seconds so that a stuck body fails the test instead
    // of hanging it.
    for (int i = 0; i < 50 * 15 && !body->arrived; ++i) world.Step(kDt);
    EXPECT_TRUE(body->arrived);
    EXPECT_LT(Flat(a->transform().position(), body->goal), 1.0f);
    EXPECT_GT(body->setCalls, 50);
}

TEST_F(NavTest, DataSetsAreAddedAndRemovedByHandle) {
    Bake();
    NavSystem& nav = world.System<NavSystem>();
    auto data = surface->navMeshData();
    // Adds the same baked data a second time, moved and turned. The floor is square, so a quarter
    // turn keeps its outline, and z still runs from about -10 to 10. Below, z = 9 is found, while
    // z = 11 is a whole unit past the edge and outside the 0.5 search range.
    const NavMeshDataInstance moved = nav.AddNavMeshData(data, {100, 5, 0}, math::Euler(0, 90, 0));
    ASSERT_TRUE(moved.valid());
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({100, 5.2f, 9}, 0.5f, hit));
    EXPECT_NEAR(hit.position.y, 5, 0.15f);
    EXPECT_FALSE(nav.SamplePosition({100, 5, 11}, 0.5f, hit));

    NavMeshAgent* a = MakeAgent({100, 5, 0});
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(nav.RemoveNavMeshData(moved));
    // A handle works once; removing it again returns false and leaves the surface's own data in
    // place, as the later sample at the origin shows.
    EXPECT_FALSE(nav.RemoveNavMeshData(moved));
    // The agent stood on the removed copy and loses its footing at once, without a step in
    // between.
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({100, 5, 3}));
    EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, 0.5f, hit));

    // The surface takes its own data away when it is switched off.
    surface->SetEnabled(false);
    EXPECT_EQ(nav.DataCount(), 0u);
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST_F(NavTest, BakedFileLoadsAndBadFilesAreRejectedNamingTheFile) {
    Bake();
    test::TempDir dir;
    const std::string good = dir.Str() + "/map.nav";
    ASSERT_TRUE(surface->navMeshData()->Save(good));
    std::string bytes;
    {
        std::ifstream f(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }

    auto loaded = NavMeshData::Load(good);
    ASSERT_NE(loaded, nullptr);
    World other;
    EXPECT_TRUE(other.System<NavSystem>().AddNavMeshData(loaded).valid());
    NavMeshPath path;
    EXPECT_TRUE(other.System<NavSystem>().CalculatePath({-8, 0, -8}, {8, 0, 8}, path));

    struct Case {
        const char* name;
        std::string content;
        const char* why;
    };
    std::string badIndex = bytes;
    // First polygon's first vertex index, just after the vertices.
    const size_t header = 4 * 2 + 4 * 5 + 4 * 6 + 4 + 4 * 6 + 8;
    const size_t polysAt = header + surface->navMeshData()->verts.size() * 2;
    badIndex[polysAt] = char(0xfe);
    badIndex[polysAt + 1] = char(0x7f);
    std::string badVersion = bytes;
    badVersion[4] = 9;
    const Case cases[] = {
        {"empty.nav", "", "too short"},           {"magic.nav", "XXXX" + bytes.substr(4), "bad magic"},
        {"version.nav", badVersion, "version 9"}, {"short.nav", bytes.substr(0, bytes.size() - 3), "does not match"},
        {"index.nav", badIndex, "names vertex"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Str() + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.content;
        LogCapture log;
        EXPECT_EQ(NavMeshData::Load(path), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(path)) << c.name;
        EXPECT_TRUE(log.Contains(c.why)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
    }
    LogCapture log;
    EXPECT_EQ(NavMeshData::Load(dir.Str() + "/missing.nav"), nullptr);
    EXPECT_TRUE(log.Contains("missing.nav"));
}

// Agents turn toward where they walk, about +Y only, whichever way that is
// (straight back along -Z included).
TEST_F(NavTest, AgentsFaceTheirWayOfWalking) {
    Bake();
    const Vector3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, -0.8f}, {-0.6f, 0, -0.8f}};
    for (const Vector3& way : ways) {
        NavMeshAgent* a = MakeAgent(-way * 7.0f);
        a->angularSpeed = 720;
        ASSERT_TRUE(a->SetDestination(way * 7.0f));
        for (int i = 0; i < 60; ++i) world.Step(kDt);  // under way, not yet braking
        const Vector3 f = a->transform().forward();
        EXPECT_GT(math::Dot(f, way), 0.999f) << way.x << ", " << way.z;
        EXPECT_NEAR(f.y, 0, 1e-5f);
        a->gameObject().SetActive(false);
    }
}

// From facing +Z, an agent sent along +X or -X turns the short way at its
// angular speed: half a second at 90 degrees a second is half way round.
TEST_F(NavTest, AgentsTurnTheShortWayAtTheirAngularSpeed) {
    Bake();
    for (const float side : {1.0f, -1.0f}) {
        NavMeshAgent* a = MakeAgent({-side * 7.0f, 0, 0});
        a->angularSpeed = 90;
        ASSERT_TRUE(a->SetDestination({side * 7.0f, 0, 0}));
        for (int i = 0; i < 25; ++i) world.Step(kDt);
        const Vector3 f = a->transform().forward();
        EXPECT_NEAR(std::atan2(f.x * side, f.z) * math::kRad2Deg, 45, 2.5f) << side;
        EXPECT_NEAR(f.y, 0, 1e-5f);
        a->gameObject().SetActive(false);
    }
}

// A surface with a baked file reads it when its fingerprint matches the
// world's sources, and otherwise has no data and says which file is wrong.
TEST_F(NavTest, BakedFileIsReadOnlyWhileItMatchesTheMapsSources) {
    test::TempDir dir;
    world.System<NavSystem>().SetDataDirectory(dir.Str());
    {
        // Made as `cordon levels` makes the map: the file left unread, then baked.
        World baker;
        baker.System<NavSystem>().SetDataDirectory(dir.Str());
        baker.System<NavSystem>().SetBaking(true);
        baker.BeginBatch();
        baker.CreateObject("Floor")->AddComponent<NavMeshSource>()->size = {20, 0.2f, 20};
        auto* s = baker.CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->bakedFile = "navmesh/map.nav";
        baker.EndBatch();
        EXPECT_EQ(s->navMeshData(), nullptr);
        ASSERT_TRUE(s->BakeToFile());
        EXPECT_EQ(s->BakedFileProblem(), "");
    }
    const std::string file = dir.Str() + "/navmesh/map.nav";
    auto make = [&](const Vector3& floorSize, float cellSize) {
        World w;
        w.System<NavSystem>().SetDataDirectory(dir.Str());
        w.BeginBatch();
        w.CreateObject("Floor")->AddComponent<NavMeshSource>()->size = floorSize;
        auto* s = w.CreateObject("Surface")->AddComponent<NavMeshSurface>();
        s->bakedFile = "navmesh/map.nav";
        s->settings.cellSize = cellSize;
        w.EndBatch();
        NavMeshPath path;
        return std::make_pair(s->navMeshData() != nullptr,
                              w.System<NavSystem>().CalculatePath({-8, 0, -8}, {8, 0, 8}, path));
    };
    const float cell = NavMeshBuildSettings{}.cellSize;
    {
        LogCapture log;
        EXPECT_EQ(make({20, 0.2f, 20}, cell), std::make_pair(true, true));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    struct Case {
        const char* name;
        Vector3 floor;
        float cellSize;
        std::string fileContent;  // empty: leave the file as baked
        const char* why;
    };
    const Case cases[] = {
        {"a source changed", {22, 0.2f, 20}, cell, "", "baked from other sources or settings"},
        {"a setting changed", {20, 0.2f, 20}, 0.25f, "", "baked from other sources or settings"},
        {"not a nav mesh file", {20, 0.2f, 20}, cell, std::string(200, 'X'), "bad magic"},
    };
    for (const Case& c : cases) {
        if (!c.fileContent.empty()) std::ofstream(file, std::ios::binary | std::ios::trunc) << c.fileContent;
        LogCapture log;
        EXPECT_EQ(make(c.floor, c.cellSize), std::make_pair(false, false)) << c.name;
        EXPECT_TRUE(log.Contains(file) && log.Contains(c.why) && log.Contains("'Surface'"))
            << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().front());
    }
    std::filesystem::remove(file);
    LogCapture log;
    EXPECT_EQ(make({20, 0.2f, 20}, cell), std::make_pair(false, false));
    EXPECT_TRUE(log.Contains(file) && log.Contains("does not exist"));
}

TEST_F(NavTest, BakeWithoutWalkableGeometryFailsNamingTheSurface) {
    // Bake() is not used here because it would add the walkable floor; the only source in this
    // world is a wall.
    world.BeginBatch();
    AddWall({0, 1, 0}, {2, 2, 0.2f});
    auto* s = world.CreateObject("Map")->AddComponent<NavMeshSurface>();
    // The capture has to start before EndBatch, since the bake and its error message happen there.
    LogCapture log;
    world.EndBatch();
    EXPECT_EQ(s->navMeshData(), nullptr);
    EXPECT_FALSE(s->instance().valid());
    EXPECT_TRUE(log.Contains("Map: nav mesh bake failed"));
}

}  // namespace
}  // namespace cordon
