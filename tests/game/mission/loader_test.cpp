// The loading panel and the splash: the bar and percentage follow the load,
// the full bar holds for a second of real time even from a paused mission,
// and the splash waits for its minimum time.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/GameAdsModule.h"
#include "game/mission/MissionModule.h"
#include "game/mission/SceneFlowModule.h"
#include "game/mission/SceneLoaderManager.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Registry.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game {
namespace {

constexpr const char* kLoaderScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "LoaderPanel", "active": false, "children": [
      {"name": "Bar", "components": [{"type": "Image", "fields": {"type": 3}}]},
      {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Loading"}}]},
      {"name": "Percent", "components": [{"type": "Text"}]}]}]},
  {"name": "Loader", "components": [{"type": "SceneLoaderManager", "fields": {
    "_sceneLoaderPanel": "Canvas/LoaderPanel",
    "_loadingBarImage": "Canvas/LoaderPanel/Bar",
    "_loadingText": "Canvas/LoaderPanel/Label",
    "_loadingPercentileText": "Canvas/LoaderPanel/Percent"}}]}
]})";

constexpr const char* kEmptyScene = R"({"objects": [{"name": "Marker"}]})";

class LoaderTest : public test::SceneFixture {
protected:
    LoaderTest() : project_(settings()) {
        ComponentRegistry& r = ComponentRegistry::Global();
        RegisterSceneFlowComponents(r);
        RegisterMissionComponents(r);
        RegisterGameVehicleComponents(r);
        RegisterGameAdsComponents(r);
    }

    SceneManager& scenes() { return world().System<SceneManager>(); }

    // In-memory scenes, listed in a project copy the fixture does not reset.
    void AddScene(const std::string& name, const std::string& json) {
        project_.scenes.push_back(name);
        scenes().SetProjectSettings(project_);
        scenes().AddSceneText(name, json);
    }
    void StartIn(const std::string& name, const std::string& json) {
        AddScene(name, json);
        ASSERT_TRUE(scenes().LoadSceneNow(name));
    }
    void StartLoaderScene() {
        AddScene("Next", kEmptyScene);
        StartIn("From", kLoaderScene);
    }

    float Fill() { return Get<ui::Image>("Canvas/LoaderPanel/Bar")->fillAmount(); }
    std::string Percent() { return Get<ui::Text>("Canvas/LoaderPanel/Percent")->text; }
    SceneLoaderManager& Loader() { return *Get<SceneLoaderManager>("Loader"); }

    ProjectSettings project_;
};

struct ProgressCase {
    float progress;
    float fill;
    const char* percent;
};

class LoaderProgressTest : public LoaderTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(LoaderProgressTest, BarAndPercentFollowProgressOverReadyPoint) {
    const ProgressCase c = GetParam();
    scenes().SetLoadProgressSteps({c.progress});
    StartLoaderScene();
    Loader().LoadScene("Next");
    EXPECT_TRUE(Active("Canvas/LoaderPanel"));
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Percent(), "0%");
    EXPECT_EQ(Get<ui::Text>("Canvas/LoaderPanel/Label")->text, "Loading");

    Step(2);  // the first frame end reads the file and reports the progress step
    EXPECT_FLOAT_EQ(Fill(), c.fill);
    EXPECT_EQ(Percent(), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Steps, LoaderProgressTest,
                         ::testing::Values(ProgressCase{0.45f, 0.5f, "50%"},
                                           // 12.5 per cent: halves go to the even neighbour
                                           ProgressCase{0.1125f, 0.125f, "12%"}, ProgressCase{0.1575f, 0.175f, "18%"},
                                           ProgressCase{0.5f, 0.5555556f, "56%"}));

TEST_F(LoaderTest, FullBarHoldsOneSecondThenTheSceneTakesOver) {
    StartLoaderScene();
    Loader().LoadScene("Next");
    Step(3);  // parse, check, then the routine sees 0.9
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Percent(), "100%");

    Step(57);  // 0.95 s into the hold
    EXPECT_EQ(scenes().ActiveSceneName(), "From");
    EXPECT_EQ(Percent(), "100%");

    Step(6);
    EXPECT_EQ(scenes().ActiveSceneName(), "Next");
}

TEST_F(LoaderTest, LoadFromPausedMissionRestartsTimeAndLiftsAudioPauseAtTheSwitch) {
    StartLoaderScene();
    AudioSystem& audio = world().System<AudioSystem>();
    world().time().SetTimeScale(0);
    audio.pause = true;
    // Left over from the failed mission: stops time again shortly after
    // the loader restarted it. The hold counts real time, so it still ends.
    Loader().Invoke("StopTimeAgain", 0.05f, [this] { world().time().SetTimeScale(0); });

    Loader().LoadScene("Next");
    EXPECT_EQ(world().time().timeScale(), 1.0f);

    Step(10);
    ASSERT_EQ(world().time().timeScale(), 0.0f);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_TRUE(audio.pause);  // lifted only just before the new scene

    StepSeconds(1.0f);
    EXPECT_EQ(scenes().ActiveSceneName(), "Next");
    EXPECT_FALSE(audio.pause);
    EXPECT_EQ(world().time().timeScale(), 1.0f) << "the next scene does not start frozen";
}

TEST_F(LoaderTest, SplashWaitsForItsMinimumTimeAndTheReadyLoad) {
    struct Case {
        float minimum;
        int framesStill;   // still in the splash after this many frames
        int framesSwitch;  // the main menu after this many
    };
    // 60 frames a second; with no minimum the load is ready at the second
    // frame end and activates at the third.
    for (const Case c : {Case{2.0f, 114, 126}, Case{0.0f, 2, 3}}) {
        SCOPED_TRACE(c.minimum);
        AddScene("Menu" + std::to_string(c.framesSwitch), kEmptyScene);
        StartIn("Splash" + std::to_string(c.framesSwitch),
                R"({"objects": [{"name": "Splash", "components": [{"type": "MainMenuLoadManager", "fields": {
                   "_sceneName": "Menu)" +
                    std::to_string(c.framesSwitch) + R"(", "_minimumSplashTime": )" + std::to_string(c.minimum) +
                    "}}]}]}");
        Step(c.framesStill);
        EXPECT_EQ(scenes().ActiveSceneName(), "Splash" + std::to_string(c.framesSwitch));
        Step(c.framesSwitch - c.framesStill);
        EXPECT_EQ(scenes().ActiveSceneName(), "Menu" + std::to_string(c.framesSwitch));
    }
}

TEST_F(LoaderTest, ShippedScenesLeadFromTheSplashThroughTheMenusIntoTheMission) {
    for (const auto& e : ValidateDataFolder(DataDirectory())) ADD_FAILURE() << e;

    ASSERT_TRUE(LoadSceneByName("Splash"));
    StepSeconds(2.1f);
    ASSERT_EQ(scenes().ActiveSceneName(), "MainMenu");
    // PLAY leads to the garage; only the level map's choice starts a mission.
    Click("Canvas/PlayButton");
    EXPECT_TRUE(Active("Canvas/LoadingPanel"));
    StepSeconds(1.2f);
    ASSERT_EQ(scenes().ActiveSceneName(), "Garage");
    StepSeconds(0.2f);
    Click("Canvas/NextButton");
    StepSeconds(1.2f);
    ASSERT_EQ(scenes().ActiveSceneName(), "LevelMap");
    Click("Canvas/Level1");
    Step();
    Click("Canvas/LevelPanel/PlayButton");
    StepSeconds(1.2f);
    ASSERT_EQ(scenes().ActiveSceneName(), "Mission01");
    Step(2);

    for (const auto& line : log().Lines()) EXPECT_TRUE(line.rfind("Money:", 0) == 0) << line;
    // The mission starts on foot with the first (water-cannon) vehicle.
    for (const char* shown : {"Canvas/HUD/UIPlayerCharacter", "Canvas/HUD/PlayerCharacterControl",
                              "Canvas/HUD/TouchField", "Canvas/HUD/PauseButton", "Canvas/MissionBriefingPanel",
                              "Canvas/HUD/UIMissionInformation/TTRCVInformationText"})
        EXPECT_TRUE(Active(shown)) << shown;
    for (const char* hidden :
         {"Canvas/HUD/UIPlayerVehicle", "Canvas/HUD/VehicleDriveButton", "Canvas/HUD/MainNozzleXMovementSlider",
          "Canvas/HUD/UIMissionInformation/TTZPTInformationText", "Canvas/PausePanel", "Canvas/SettingsPanel",
          "Canvas/LoadingPanel"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_NE(world().FindWithTag("PlayerVehicle"), nullptr);

    // The garage's second vehicle: the gas-grenade one, with its own HUD.
    prefs().SetInt("SelectedVehicleIndex", 1);
    ASSERT_TRUE(LoadSceneByName("Mission01"));
    Step(2);
    EXPECT_NE(SceneReferences::Instance()->GasGrenadeControl.Get(), nullptr);
    EXPECT_TRUE(Active("Canvas/HUD/UIMissionInformation/TTZPTInformationText"));
    EXPECT_FALSE(Active("Canvas/HUD/UIMissionInformation/TTRCVInformationText"));
    EXPECT_FALSE(Active("Canvas/HUD/UIPlayerVehicle/VehicleMechanicsControl/MovingMechanicsControl"));
}

}  // namespace
}  // namespace cordon::game
