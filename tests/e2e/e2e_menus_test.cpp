// The menus as shipped, driven the way a player drives them: from the splash
// through the main menu, the garage and the level map into the first mission,
// each step a click on the scene's own button.

#include <gtest/gtest.h>

#include <string>

#include "game/localization/LocalizationManager.h"
#include "platform/l10n/Localization.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

class MenuFlowTest : public SceneFixture {
protected:
    const std::string& Scene() { return world().System<SceneManager>().ActiveSceneName(); }

    // Steps until the named scene is active (scene loads run over frames and
    // the loaders wait on real-time delays), at most `limit` seconds.
    bool WaitForScene(std::string_view name, float limit = 10) {
        for (float t = 0; t < limit && Scene() != name; t += 0.1f) StepSeconds(0.1f);
        return Scene() == name;
    }
    void ExpectNoErrors() {
        for (const auto& line : log().Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
};

TEST_F(MenuFlowTest, SplashToMissionThroughTheButtons) {
    ASSERT_TRUE(LoadSceneByName("Splash"));
    ASSERT_TRUE(WaitForScene("MainMenu")) << Scene();

    Click("Canvas/GarageButton");
    ASSERT_TRUE(WaitForScene("Garage")) << Scene();
    StepSeconds(0.5f);
    // The stand shows the first vehicle with its beacons flashing without
    // any mission around; step to the second and back, so the choice that is
    // stored is the one on show.
    ASSERT_NE(world().Find("GarageWaterCannonVehicle"), nullptr);
    int blueOn = 0, redOn = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        blueOn +=
            Get<MeshRenderer>("GarageWaterCannonVehicle/Beacons/BlueBeacon")->material().IsKeywordEnabled("_EMISSION");
        redOn +=
            Get<MeshRenderer>("GarageWaterCannonVehicle/Beacons/RedBeacon")->material().IsKeywordEnabled("_EMISSION");
    }
    EXPECT_GT(blueOn, 0);
    EXPECT_GT(redOn, 0);
    EXPECT_LT(blueOn + redOn, 60);
    Click("Canvas/RightButton");
    StepSeconds(0.2f);
    ASSERT_NE(world().Find("GarageGasGrenadeVehicle"), nullptr);
    int gasOn = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        gasOn +=
            Get<MeshRenderer>("GarageGasGrenadeVehicle/Beacons/blueObject1")->material().IsKeywordEnabled("_EMISSION");
    }
    EXPECT_GT(gasOn, 0);
    EXPECT_LT(gasOn, 60);
    Click("Canvas/LeftButton");
    StepSeconds(0.2f);
    ASSERT_NE(world().Find("GarageWaterCannonVehicle"), nullptr);
    Click("Canvas/NextButton");
    ASSERT_TRUE(WaitForScene("LevelMap")) << Scene();
    EXPECT_EQ(prefs().GetInt("SelectedVehicleIndex", -1), 0);

    Click("Canvas/Level1");
    StepSeconds(0.2f);
    ASSERT_TRUE(Active("Canvas/LevelPanel"));
    Click("Canvas/LevelPanel/PlayButton");
    ASSERT_TRUE(WaitForScene("Mission01")) << Scene();
    EXPECT_EQ(prefs().GetInt("SelectedLevel", -1), 1);
    StepSeconds(1);
    EXPECT_TRUE(Active("Canvas/MissionBriefingPanel"));
    ExpectNoErrors();
}

// The gas-grenade vehicle costs tokens: with none the garage refuses and
// keeps the player on the stand; the stored choice stays the old one.
TEST_F(MenuFlowTest, GarageRefusesAVehicleThePlayerCannotPayFor) {
    prefs().SetInt("SelectedVehicleIndex", 0);
    ASSERT_TRUE(LoadSceneByName("Garage"));
    StepSeconds(0.5f);
    Click("Canvas/RightButton");
    StepSeconds(0.2f);
    Click("Canvas/NextButton");
    StepSeconds(3);
    EXPECT_EQ(Scene(), "Garage");
    EXPECT_TRUE(Active("Canvas/NotEnoughTokenPanel"));
    EXPECT_EQ(prefs().GetInt("SelectedVehicleIndex", -1), 0);
}

TEST_F(MenuFlowTest, TheLanguageButtonCyclesAndIsRemembered) {
    ASSERT_TRUE(LoadSceneByName("Splash"));
    ASSERT_TRUE(WaitForScene("MainMenu")) << Scene();
    StepSeconds(0.5f);
    auto& l10n = world().System<l10n::Localization>();
    ASSERT_TRUE(l10n.IsInitialized());
    ASSERT_NE(l10n.SelectedLocale(), nullptr);
    const std::string before = l10n.SelectedLocale()->code;
    const std::string shownBefore = Get<ui::Text>("Canvas/LanguageButton/Label")->text;
    EXPECT_FALSE(shownBefore.empty());

    Click("Canvas/LanguageButton");
    StepSeconds(0.2f);
    const std::string after = l10n.SelectedLocale()->code;
    EXPECT_NE(after, before);
    EXPECT_EQ(prefs().GetString("SelectedLanguageCode", ""), after);
    EXPECT_NE(Get<ui::Text>("Canvas/LanguageButton/Label")->text, shownBefore);
    ExpectNoErrors();
}

}  // namespace
}  // namespace cordon::test
