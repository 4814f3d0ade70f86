// A player's earnings and spendings through the shipped menus, by their own
// buttons: the daily ladder with its adverts and cooldown, the garage's token
// advert, a paid vehicle, and buying and starting the second level. The store
// read back from disk afterwards holds exactly what was paid and spent.

#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

class RewardsPlayTest : public SceneFixture {
protected:
    const std::string& Scene() { return world().System<SceneManager>().ActiveSceneName(); }
    bool WaitForScene(std::string_view name, float limit = 10) {
        for (float t = 0; t < limit && Scene() != name; t += 0.1f) StepSeconds(0.1f);
        return Scene() == name;
    }
    // The player watches an advert to its end (it closes by itself).
    void WatchAdvert() { StepSeconds(3); }
};

TEST_F(RewardsPlayTest, LadderTokensVehicleAndSecondLevelArePaidAndStored) {
    // A returning player who has finished the first mission, with no money.
    prefs().SetInt("LevelCompleted_1", 1);
    ASSERT_TRUE(LoadSceneByName("MainMenu"));
    StepSeconds(0.5f);

    // The ladder: the free step, then the advert step; the third after its cooldown.
    Click("Canvas/DailyRewardButton");
    StepSeconds(0.2f);
    ASSERT_TRUE(Active("Canvas/DailyRewardPanel"));
    // The time to the next daily reset, filled into the localized text.
    const std::string resetIn = Get<ui::Text>("Canvas/DailyRewardPanel/ResetTimeText")->text;
    EXPECT_EQ(resetIn.substr(0, 15), "New rewards in ") << resetIn;
    EXPECT_EQ(resetIn.size(), 15u + 8u) << resetIn;  // hh:mm:ss
    Click("Canvas/DailyRewardPanel/RewardButton1");
    EXPECT_EQ(prefs().GetInt("money", -1), 250);
    StepSeconds(1);
    Click("Canvas/DailyRewardPanel/RewardButton2");
    WatchAdvert();
    EXPECT_EQ(prefs().GetInt("money", -1), 750);
    EXPECT_EQ(prefs().GetInt("DailyReward_Waiting", -9), 2);
    Click("Canvas/DailyRewardPanel/RewardButton3");  // cooling down: nothing
    WatchAdvert();
    EXPECT_EQ(prefs().GetInt("money", -1), 750);
    clock().Advance(600);
    StepSeconds(1.5f);
    Click("Canvas/DailyRewardPanel/RewardButton3");
    WatchAdvert();
    EXPECT_EQ(prefs().GetInt("money", -1), 1500);
    EXPECT_EQ(prefs().GetInt("DailyReward_Step", -1), 3);
    Click("Canvas/DailyRewardPanel/CloseButton");

    // The garage: three tokens for an advert pay the gas-grenade vehicle's two.
    Click("Canvas/PlayButton");
    ASSERT_TRUE(WaitForScene("Garage")) << Scene();
    StepSeconds(0.5f);
    Click("Canvas/WatchAdButton");
    WatchAdvert();
    EXPECT_EQ(prefs().GetInt("PlayerToken", -1), 3);
    Click("Canvas/RightButton");
    StepSeconds(0.2f);
    Click("Canvas/NextButton");
    ASSERT_TRUE(WaitForScene("LevelMap")) << Scene();
    EXPECT_EQ(prefs().GetInt("PlayerToken", -1), 1);
    EXPECT_EQ(prefs().GetInt("SelectedVehicleIndex", -1), 1);

    // The level map: level 2 bought for 1000, then played.
    StepSeconds(0.5f);
    Click("Canvas/Level2");
    StepSeconds(0.2f);
    ASSERT_TRUE(Active("Canvas/LevelPanel/LevelBuyButton"));
    Click("Canvas/LevelPanel/LevelBuyButton");
    StepSeconds(0.2f);
    EXPECT_EQ(prefs().GetInt("money", -1), 500);
    ASSERT_TRUE(Active("Canvas/LevelPanel/PlayButton2"));
    Click("Canvas/LevelPanel/PlayButton2");
    ASSERT_TRUE(WaitForScene("Mission02")) << Scene();
    StepSeconds(0.5f);

    // The store as the next run of the game reads it.
    auto& service = world().System<PrefsService>();
    service.UseFolder(service.Folder());
    PreferencesStore& stored = service.Store();
    EXPECT_EQ(stored.GetInt("money", -1), 500);
    EXPECT_EQ(stored.GetInt("PlayerToken", -1), 1);
    EXPECT_EQ(stored.GetInt("SelectedVehicleIndex", -1), 1);
    EXPECT_EQ(stored.GetInt("SelectedLevel", -1), 2);
    EXPECT_EQ(stored.GetInt("LevelPurchased_2", 0), 1);
    EXPECT_EQ(stored.GetInt("DailyReward_Step", -1), 3);
    EXPECT_TRUE(stored.HasKey("DailyReward_WaitTime"));
    EXPECT_TRUE(stored.HasKey("VehicleReward_WaitTime"));
}

}  // namespace
}  // namespace cordon::test
