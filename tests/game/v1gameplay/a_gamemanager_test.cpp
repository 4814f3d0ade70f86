/*
 * Checks how gameManager turns button presses and the mission's end into panels, time scale and
 * sound, and how the spawner picks a vehicle. The tests call the button functions directly and
 * then step once, since the panels and time scale are read after a frame. The last suite leaves
 * the fixture's level out and loads a scene that holds just a spawner.
 */
#include "tests/game/v1gameplay/a_V1GameFixture.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace cordon::game::v1test {
namespace {

class GameManagerTest : public V1Level {};

TEST_F(GameManagerTest, PauseWithSettingsOpenResumesAndClosesInOnePress) {
    ASSERT_TRUE(Load());
    Step();
    gm().pauseButtonFunction();
    Step();
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_TRUE(Active("Canvas/PausedPanel"));
    EXPECT_TRUE(Active("Canvas/Blur"));
    EXPECT_FALSE(Active("Canvas/Hud"));
    EXPECT_TRUE(AudioListener::pause(world()));
    EXPECT_EQ(Get<ui::Image>("Canvas/Pause")->sprite.name, "pause_on");
    EXPECT_TRUE(Active("Canvas/MainMenu"));

    gm().settingsButtonFunction();
    Step();
    EXPECT_TRUE(Active("Canvas/SettingsPanel"));
    EXPECT_FALSE(Active("Canvas/PausedPanel"));
    EXPECT_FALSE(Active("Canvas/MainMenu"));

    // One press has to clear both flags. If settings_bool stayed set, the settings panel would
    // remain open over a running game.
    gm().pauseButtonFunction();
    Step();
    EXPECT_FALSE(gm().pause_bool);
    EXPECT_FALSE(gm().settings_bool);
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_FALSE(Active("Canvas/SettingsPanel"));
    EXPECT_FALSE(Active("Canvas/PausedPanel"));
    EXPECT_TRUE(Active("Canvas/Hud"));
    EXPECT_FALSE(AudioListener::pause(world()));
    EXPECT_EQ(Get<ui::Image>("Canvas/Pause")->sprite.name, "pause_off");
}

TEST_F(GameManagerTest, TimeScaleControlKeepsTheGameRunningWhilePaused) {
    ASSERT_TRUE(Load());
    // Switches the control on from its default of 0. Pausing then still opens the panel and
    // silences the listener, but the time scale stays at 1.
    gm().gameTimeScaleControlFunction();
    gm().pauseButtonFunction();
    Step();
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_TRUE(Active("Canvas/PausedPanel"));
    EXPECT_TRUE(AudioListener::pause(world()));
}

TEST_F(GameManagerTest, EndButtonsStayAfterTheMissionEndsAndHideBehindSettings) {
    ASSERT_TRUE(Load());
    Step();
    EXPECT_FALSE(Active("Canvas/MainMenu"));
    // Raising the flag directly ends the mission without playing out the officer's death. The
    // steps after it let the managers react.
    lm().bPlayerCharacterDied_OLD = true;
    Step(3);
    EXPECT_TRUE(Active("Canvas/MainMenu"));
    EXPECT_TRUE(Active("Canvas/Restart"));
    EXPECT_FALSE(Active("Canvas/Hud"));
    EXPECT_FALSE(Active("Canvas/Pause"));
    EXPECT_FALSE(Active("All Audio Sources"));
    EXPECT_FALSE(Active("Sirens"));
    EXPECT_EQ(world().time().timeScale(), 0);  // the unpaused frame leaves the failure's time scale
    // The mission is over at this point, so the end buttons would otherwise stay visible. Opening
    // the settings hides them all the same.
    gm().settingsButtonFunction();
    Step();
    EXPECT_FALSE(Active("Canvas/MainMenu"));
}

TEST_F(GameManagerTest, PauseButtonFollowsTheBriefingOnlyWithTheShortlandManager) {
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.shortland = true; })));
    // The stored selection is 0, so the scene's Shortland manager is told it does not drive.
    EXPECT_FALSE(ShortlandSoundsControlManager::Instance()->ShortlandDriving_bool);
    Step();
    EXPECT_FALSE(Active("Canvas/Pause"));
    // Ends the briefing. The check before it shows that the pause button was hidden until then.
    lm().missionStartControlFunction();
    Step();
    EXPECT_TRUE(Active("Canvas/Pause"));
}

TEST_F(GameManagerTest, GasGrenadeSelectionKeepsShortlandDriving) {
    // Stored before loading, since the expectation below is checked without a step.
    prefs().SetInt("vehicleSelectionPointer", 2);
    ASSERT_TRUE(Load(With([](LevelOptions& o) { o.shortland = true; })));
    EXPECT_TRUE(ShortlandSoundsControlManager::Instance()->ShortlandDriving_bool);
    lm().activistDeath_bool = true;
    Step(2);
    // The gas-grenade vehicle's sound objects go, the water-cannon manager's stay.
    EXPECT_FALSE(Active("All Audio Sources"));
}

// Each parameter holds the stored selection, the template expected to appear and its position. The
// scene has no levelManager or gameManager, so lm() and gm() must not be used here.
class LevelInstantiateTest : public V1Level,
                             public ::testing::WithParamInterface<std::tuple<int, const char*, Vector3>> {};

TEST_P(LevelInstantiateTest, SpawnsTheMapAndTheSelectedVehicle) {
    const auto& [selection, vehicle, position] = GetParam();
    // Templates are added before the load because the map and vehicle are expected directly after
    // it, with no step between.
    AddTemplateText("TMap", R"({"objects": [{"name": "Map"}]})");
    for (const char* t : {"TPanzer", "TToma", "TAkrep"})
        AddTemplateText(t, std::string(R"({"objects": [{"name": ")") + t + R"("}]})");
    prefs().SetInt("vehicleSelectionPointer", selection);
    const json spawner =
        Node("Spawner",
             json::array({Comp("levelInstantiateManager",
                               {{"map", "TMap"}, {"panzer", "TPanzer"}, {"toma", "TToma"}, {"akrep", "TAkrep"}})}));
    ASSERT_TRUE(LoadSceneText(json{{"objects", json::array({spawner})}}.dump()));
    EXPECT_NE(world().Find("Map"), nullptr);
    // Counting all three catches a spawner that creates the right vehicle along with another one.
    int vehicles = 0;
    for (const char* t : {"TPanzer", "TToma", "TAkrep"})
        if (world().Find(t)) ++vehicles;
    EXPECT_EQ(vehicles, 1);
    GameObject* v = world().Find(vehicle);
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(math::Distance(v->transform().position(), position), 0, 1e-3);
    EXPECT_NEAR(v->transform().eulerAngles().y, 90, 1e-3);
}

// Selections 0 to 2 each have their own vehicle and place. The values 3 and -1 test both sides of
// that range and expect the same result as 0.
INSTANTIATE_TEST_SUITE_P(Selections, LevelInstantiateTest,
                         ::testing::Values(std::make_tuple(0, "TPanzer", Vector3{-319.8f, 2.09f, -39.07f}),
                                           std::make_tuple(1, "TToma", Vector3{-320, 2.04f, -43.77f}),
                                           std::make_tuple(2, "TAkrep", Vector3{-319, 1.75f, -48.45f}),
                                           // Positions the list does not have (the current
                                           // garage writes the same key) get the default vehicle.
                                           std::make_tuple(3, "TPanzer", Vector3{-319.8f, 2.09f, -39.07f}),
                                           std::make_tuple(-1, "TPanzer", Vector3{-319.8f, 2.09f, -39.07f})));

}  // namespace
}  // namespace cordon::game::v1test
