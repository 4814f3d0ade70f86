// The shipped activist, fire, barricade and zone data load, and the first
// mission's hazards stand ready on the baked streets.

#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "tests/game/activists/ActivistsFixture.h"

namespace cordon::game::test {
namespace {

class DataTest : public ActivistsFixture {};

// Only the files this module ships or edits: other modules' data is checked
// by their own tests.
TEST_F(DataTest, ShippedDataHasNoErrors) {
    const char* mine[] = {"scenes/Mission01.json", "templates/CityMap01.json", "templates/Activist",
                          "templates/Fire01.json", "templates/Barricade",      "project.json"};
    for (const auto& e : ValidateDataFolder(DataDirectory()))
        for (const char* file : mine)
            if (e.find(file) != std::string::npos) ADD_FAILURE() << e;
}

TEST_F(DataTest, TheFirstMissionsActivistsAndHazardsStandReady) {
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    StepSeconds(2);
    // Other modules' objects may still be settling; nothing of ours may complain.
    for (const auto& line : log().Lines())
        for (const char* mine : {"Activist", "Fire", "Barricade", "Navigation", "nav"})
            EXPECT_EQ(line.find(mine), std::string::npos) << line;
    int activists = 0;
    for (const char* n : {"Activist_A", "Activist_B", "Activist_C"}) {
        SCOPED_TRACE(n);
        auto* agent = Get<NavMeshAgent>(n);
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_FALSE(ai(n).IsRunning);
        EXPECT_FALSE(Active(std::string(n) + "/DetentionTrigger"));
        EXPECT_FALSE(Active(std::string(n) + "/Meter/Bar"));
        ++activists;
    }
    auto& level = *LevelManager::Instance();
    EXPECT_EQ(level.MaxActivist, activists);
    EXPECT_EQ(level.MaxActivistDetention, activists);
    EXPECT_EQ(level.MaxFire, 1);
    EXPECT_EQ(level.MaxActivistBarricade, 1);
    EXPECT_EQ(level.CurrentActivistBarricade(), 0);
    EXPECT_FALSE(level.MissionFaied());

    // The officer walks up to an activist: it flees along the mesh.
    SceneReferences::Instance()->PlayerCharacter->transform().SetPosition({-8, 0, 21});
    StepSeconds(1.5f);
    EXPECT_TRUE(ai("Activist_A").IsRunning);
    EXPECT_GT(math::Distance(Obj("Activist_A")->transform().position(), {-8, 0, 26}), 1.0f);
}

}  // namespace
}  // namespace cordon::game::test
