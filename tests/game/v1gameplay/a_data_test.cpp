/*
 * Checks the shipped version-1 data instead of the small built level: its files must pass
 * validation, and the level must start and run with each of the three vehicle selections.
 */
#include "tests/game/v1gameplay/a_V1GameFixture.h"

#include <algorithm>

#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"

namespace cordon::game::v1test {
namespace {

// Validation covers the whole data folder, so messages are filtered by name. The match is by
// substring: "V1Toma" also accepts a longer name that contains it.
bool Mine(const std::string& e) {
    for (const char* f :
         {"V1Level1", "V1Map", "V1Panzer", "V1Toma", "V1Akrep", "V1GasGrenade", "V1Stone", "V1Molotov", "V1Firework"})
        if (e.find(f) != std::string::npos) return true;
    return false;
}

class V1DataTest : public V1Level {};

TEST_F(V1DataTest, LevelSceneAndTemplatesValidate) {
    for (const auto& e : ValidateDataFolder(DataDirectory()))
        if (Mine(e)) ADD_FAILURE() << e;
}

TEST_F(V1DataTest, LevelSceneRunsForEachVehicle) {
    for (int selection : {0, 1, 2}) {
        // The preference has to be stored before the load, because ShortlandDriving_bool is read
        // directly afterwards. Selection 2 is the gas-grenade vehicle.
        prefs().SetInt("vehicleSelectionPointer", selection);
        ASSERT_TRUE(LoadSceneByName("V1Level1"));
        const bool gas = selection == 2;
        EXPECT_EQ(ShortlandSoundsControlManager::Instance()->ShortlandDriving_bool, gas);
        Step(3);
        EXPECT_EQ(Active("Canvas/Hud/Information3ZPT"), gas);
        EXPECT_EQ(Active("Canvas/Hud/Information3RCV"), !gas);
        EXPECT_NE(world().Find("DriveVehicleCube"), nullptr);
        EXPECT_EQ(TextOf("Canvas/Hud/ActivistInfo"), "0/2");
        Click("Canvas/Briefing/StartButton");
        Step();
        EXPECT_TRUE(lm().missionBriefingControl_bool);
        EXPECT_TRUE(Active("Canvas/PauseButton"));
        StepSeconds(2);
        EXPECT_FALSE(lm().missionFailed_bool);
    }
    // Leaving out the first letter matches both "Error" and "error" in the log of all three runs.
    for (const auto& line : log().Lines())
        if (line.find("rror") != std::string::npos) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace cordon::game::v1test
