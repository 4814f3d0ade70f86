/*
 * Checks the shipped menu data in two ways: the validator must report nothing for the menu files,
 * and the real scenes must work when clicked through in a player's order. The second test is one
 * long chain in which money, the chosen vehicle and the level pass from scene to scene through the
 * preferences, so its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include "game/menus/DailyRewardManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/TokenManager.h"
#include "game/menus/VehicleSelectionManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "tests/game/menus/MenusFixture.h"

namespace cordon::game::test {
namespace {

class MenuScenesTest : public MenusFixture {};

TEST_F(MenuScenesTest, MenuDataFilesHaveNoErrors) {
    const std::vector<std::string> mine = {"scenes/Garage.json",
                                           "scenes/LevelMap.json",
                                           "scenes/MainMenu.json",
                                           "templates/GarageWaterCannonVehicle.json",
                                           "templates/GarageGasGrenadeVehicle.json",
                                           "templates/FlyingMoneyIcon.json",
                                           "templates/FlyingTokenIcon.json"};
    // The validator covers the whole data folder. Only messages that contain one of the listed
    // paths count here, and each is reported without stopping the loop.
    for (const std::string& e : ValidateDataFolder(DataDirectory()))
        for (const std::string& f : mine)
            if (e.find(f) != std::string::npos) ADD_FAILURE() << e;
}

// The shipped scenes run the way a player goes through them.
TEST_F(MenuScenesTest, MainMenuGarageAndLevelMapRunFromTheData) {
    ASSERT_TRUE(LoadSceneByName("MainMenu"));
    Step();
    EXPECT_TRUE(Active("Canvas/DailyRewardButton/WarningIcon"));
    Click("Canvas/DailyRewardButton");
    ASSERT_TRUE(Active("Canvas/DailyRewardPanel"));
    Click("Canvas/DailyRewardPanel/RewardButton1");
    StepSeconds(1.0f);
    EXPECT_EQ(prefs().GetInt(keys::kMoney), 250);
    EXPECT_EQ(TextOf("Canvas/MoneyCounter/MoneyText"), "250");
    EXPECT_FALSE(Active("Canvas/DailyRewardPanel/RewardButton1/Content"));
    Click("Canvas/DailyRewardPanel/CloseButton");  // the panel lies over the menu's buttons
    ASSERT_FALSE(Active("Canvas/DailyRewardPanel"));

    Click("Canvas/GarageButton");
    StepSeconds(3.0f);
    ASSERT_EQ(ActiveScene(), "Garage");
    EXPECT_EQ(TextOf("Canvas/VehicleCountText"), "1/2");
    EXPECT_EQ(TextOf("Canvas/VehicleNameText"), "TOMA");
    Click("Canvas/RightButton");
    EXPECT_EQ(TextOf("Canvas/CostText"), "x2");
    // The second vehicle costs 2 tokens and none are held, so the panel opens instead of the next
    // scene.
    Click("Canvas/NextButton");  // no tokens yet
    EXPECT_TRUE(Active("Canvas/NotEnoughTokenPanel"));
    Click("Canvas/NotEnoughTokenPanel/CloseButton");
    Click("Canvas/LeftButton");
    Click("Canvas/NextButton");  // the free one
    StepSeconds(3.0f);
    ASSERT_EQ(ActiveScene(), "LevelMap");
    // The default of -1 tells a missing key apart from the stored index 0.
    EXPECT_EQ(prefs().GetInt(keys::kSelectedVehicleIndex, -1), 0);

    EXPECT_EQ(TextOf("Canvas/MoneyCounter/MoneyText"), "250");
    // Level 1 is not completed yet, so level 2 shows as locked and cannot be bought.
    Click("Canvas/Level2");
    EXPECT_TRUE(Active("Canvas/LevelPanel"));
    EXPECT_TRUE(Active("Canvas/LevelPanel/LevelLockedTitleText"));
    EXPECT_FALSE(Active("Canvas/LevelPanel/LevelBuyButton"));
    Click("Canvas/LevelPanel/CloseButton");
    Click("Canvas/Level1");
    Click("Canvas/LevelPanel/PlayButton");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedLevel), 1);

    // Leaving out the first letter matches both "Error" and "error", in the log of the whole run.
    for (const std::string& line : log().Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

}  // namespace
}  // namespace cordon::game::test
