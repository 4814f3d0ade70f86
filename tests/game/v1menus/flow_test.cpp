// Version-1 menu panels, the splash and scene loaders, and the showroom.
#include <gtest/gtest.h>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/MenuPanels.h"
#include "game/v1/menus/SceneLoaders.h"
#include "game/v1/menus/vehicleSelectionManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

// Follows the version-1 menu flow through small scenes: panels that open and close, the splash and
// loader screens that lead to another scene, and the showroom where a vehicle is picked. The three
// parts have their own fixtures, which load a scene and hand the tests a component whose button
// handlers they call directly. The picked level and the picked vehicle travel through stored
// preferences, so they outlast a scene load, and the components read them when a scene starts. A
// preference must therefore be written before the scene that uses it is loaded.
const char* kPanelScene = R"({"objects": [
  {"name": "Credits"}, {"name": "Exit"},
  {"name": "Menu", "components": [
    {"type": "creditsPanel", "fields": {"credits_Panel_Object": "Credits"}},
    {"type": "exitGamePanel", "fields": {"exitGame_Panel_Object": "Exit"}},
    {"type": "Animator"}, {"type": "panelAnimatorManager"}]}
]})";

class PanelTest : public test::V1Fixture {
protected:
    // The step after loading lets the components start. The panels are active in the scene text,
    // and the first test finds Credits already hidden.
    void SetUp() override {
        ASSERT_TRUE(LoadSceneText(kPanelScene));
        Step();
        credits = Get<creditsPanel>("Menu");
    }
    creditsPanel* credits = nullptr;
};

// Closes are not cancelled by reopening. With the first press at 0 s its close falls at 0.25 s;
// the second press at 0.1 s closes at 0.35 s. The checks sit at 0.27 s and 0.37 s, just after each
// one, with the panel reopened in between.
TEST_F(PanelTest, BackHidesAfterAQuarterSecondEvenIfOpenedAgain) {
    EXPECT_FALSE(Active("Credits"));
    credits->mainMenuCreditsButton_OnClick();
    EXPECT_TRUE(Active("Credits"));
    credits->creditsPanelBackButton_OnClick();
    StepSeconds(0.1f);
    credits->mainMenuCreditsButton_OnClick();
    credits->creditsPanelBackButton_OnClick();  // a second close of its own
    EXPECT_TRUE(Active("Credits"));
    StepSeconds(0.17f);
    EXPECT_FALSE(Active("Credits"));  // the first close still ran
    credits->mainMenuCreditsButton_OnClick();
    StepSeconds(0.1f);
    EXPECT_FALSE(Active("Credits"));  // and the second one too
}

// The quarter second is counted in game time, so at time scale 0 a full second of steps leaves the
// panel open, and the close goes through once time runs again.
TEST_F(PanelTest, CloseWaitsForGameTime) {
    credits->mainMenuCreditsButton_OnClick();
    credits->creditsPanelBackButton_OnClick();
    world().time().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_TRUE(Active("Credits"));
    world().time().SetTimeScale(1);
    StepSeconds(0.3f);
    EXPECT_FALSE(Active("Credits"));
}

TEST_F(PanelTest, LinksQuitAndCloseAnimation) {
    credits->vornikadelWebSiteButton_OnClick();
    credits->discordServerJoinButton_OnClick();
    Application& app = world().System<Application>();
    const auto& links = world().System<SceneManager>().Settings().links;
    // An ASSERT, because the lines below index into this list. The expected addresses come from
    // the project settings, so the test does not repeat them.
    ASSERT_EQ(app.OpenedUrls().size(), 2u);
    EXPECT_EQ(app.OpenedUrls()[0], links.at("v1WebSite").get<std::string>());
    EXPECT_EQ(app.OpenedUrls()[1], links.at("v1Discord").get<std::string>());

    Get<exitGamePanel>("Menu")->exitGamePanelSelectButton_OnClick();
    EXPECT_TRUE(app.IsQuitRequested());

    Get<panelAnimatorManager>("Menu")->PanelCloseAnim();
    EXPECT_EQ(Get<Animator>("Menu")->currentStateName(), "PanelClose");
}

// ---- splash and loaders

const char* kTarget = R"({"objects": [{"name": "Arrived"}]})";

// Both destination scenes hold an object called "Arrived", and the splash and loader scenes do
// not. Finding that object therefore shows that the switch has happened.
class LoaderTest : public test::V1Fixture {
protected:
    void SetUp() override {
        world().System<SceneManager>().AddSceneText("MainMenu", kTarget);
        // Gives the level a scene under its own name, so later tests can load V1Level7 by name.
        // Arrived() is already true at this point, and becomes false once a test loads its own
        // starting scene.
        LoadSceneText(kTarget, "V1Level7");
    }
    bool Arrived() { return world().FindByPathIncludingInactive("Arrived") != nullptr; }
    // "Loader" starts inactive so that a test can see the loading panel being switched on. The
    // level manager reaches the scene loader through the "Scenes" object, which carries both.
    void LoadLoaderScene() {
        ASSERT_TRUE(LoadSceneText(R"({"objects": [
          {"name": "Loader", "active": false, "children": [
            {"name": "Bar", "components": [{"type": "Slider"}]},
            {"name": "Percent", "components": [{"type": "Text"}]}]},
          {"name": "Scenes", "components": [
            {"type": "sceneLoader", "fields": {"LoaderUI": "Loader", "progressSlider": "Loader/Bar",
                                               "loadingPercentile_Text": "Loader/Percent"}},
            {"type": "levelSceneLoadManager", "fields": {"sceneLoader": "Scenes"}}]}]})",
                                  "V1LoaderTest"));
    }
};

TEST_F(LoaderTest, SplashWaitsThenLoadsTheMainMenu) {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Splash", "components": [
        {"type": "MainMenuLoad", "fields": {"timer": 1.5}}]}]})",
                              "V1SplashTest"));
    // Just short of the 1.5 s timer; the next 0.2 s pass it.
    StepSeconds(1.4f);
    EXPECT_FALSE(Arrived());
    StepSeconds(0.2f);
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "MainMenu");

    // The menu it leads to is a field.
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Splash", "components": [
        {"type": "MainMenuLoad", "fields": {"timer": 0.5, "mainMenuScene": "V1Level7"}}]}]})",
                              "V1SplashTest"));
    StepSeconds(0.6f);
    EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "V1Level7");
}

TEST_F(LoaderTest, PickedLevelIsStartedFromTheNextScene) {
    LoadLoaderScene();
    Step();
    // Stored with its "Click" ending, which is taken off when the scene name is worked out:
    // "V1Level7Click" becomes "V1Level7".
    Get<sceneLoader>("Scenes")->levelClick("V1Level7Click");
    EXPECT_EQ(prefs().GetString(keys::kLevelClick), "V1Level7Click");
    EXPECT_TRUE(log().Contains("V1Level7Click"));
    // The manager started before the pick was stored, so its own copy is still empty. Loading the
    // scene again lets a new manager read the stored value.
    EXPECT_EQ(Get<levelSceneLoadManager>("Scenes")->levelClick, "");  // read only at start

    LoadLoaderScene();
    Step();
    auto* loader = Get<sceneLoader>("Scenes");
    Get<levelSceneLoadManager>("Scenes")->levelSceneLoadFunction();
    // No step has run since the call, so the panel, the text and the bar have to be set by the
    // call itself.
    EXPECT_TRUE(Active("Loader"));
    EXPECT_EQ(Get<ui::Text>("Loader/Percent")->text, "%0");
    EXPECT_EQ(Get<ui::Slider>("Loader/Bar")->value(), 0.0f);

    // The bar trails the load by at most one unit per second of game time.
    SetFrameTime(0.1f);
    Step();
    EXPECT_LE(loader->DisplayedProgress(), 0.1f + 1e-6f);
    // The limit of 30 steps, 3 s at this frame time, ends the loop if the level never arrives.
    for (int i = 0; i < 30 && !Arrived(); ++i) {
        // The bar is full at a progress of 0.9, so while it is not yet full the shown progress has
        // to be below that.
        if (Get<ui::Slider>("Loader/Bar")->value() < 1.0f) { EXPECT_LT(loader->DisplayedProgress(), 0.9f); }
        Step();
    }
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "V1Level7");
}

// The bar advances with game time, which stands still here, yet the level must still arrive. The
// 200 steps are only an upper limit for a load that never ends.
TEST_F(LoaderTest, LoadCompletesAtTimeScaleZero) {
    LoadLoaderScene();
    Step();
    world().time().SetTimeScale(0);
    Get<sceneLoader>("Scenes")->LoadScene("V1Level7");
    for (int i = 0; i < 200 && !Arrived(); ++i) Step();
    EXPECT_TRUE(Arrived());
}

// With no level to start, the player is taken back to the menu rather than
// left on the loading panel: nothing picked, or a picked scene that the
// scene manager refuses.
TEST_F(LoaderTest, NoLevelToStartReturnsToTheMenu) {
    // The empty case has to come first: it stores nothing, and the key written by the second case
    // would stay in the preferences.
    for (const char* key : {"", "V1Level9Click"}) {
        SCOPED_TRACE(key);
        if (*key) prefs().SetString(keys::kLevelClick, key);
        LoadLoaderScene();
        Step();
        Get<levelSceneLoadManager>("Scenes")->levelSceneLoadFunction();
        // The panel is hidden within the call, before the menu scene has replaced this one.
        EXPECT_FALSE(Active("Loader"));
        Step(3);
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(world().System<SceneManager>().ActiveSceneName(), "MainMenu");
    }
    EXPECT_TRUE(log().Contains("no level was picked"));
    EXPECT_TRUE(log().Contains("'V1Level9' cannot be loaded; back to 'MainMenu'"));
}

// The shown percentage is progress divided by 0.9, so 0.45 gives 50 and 0.9 gives 100.
TEST(LoaderTexts, PercentAndClickRemoval) {
    EXPECT_EQ(sceneLoader::PercentText(0), "%0");
    EXPECT_EQ(sceneLoader::PercentText(0.45f), "%50");
    EXPECT_EQ(sceneLoader::PercentText(0.5f), "%56");  // 55.5 to the even neighbour
    EXPECT_EQ(sceneLoader::PercentText(0.9f), "%100");
    EXPECT_EQ(levelSceneLoadManager::SceneNameOf("Level2Click"), "Level2");
    // "Click" is removed wherever it occurs, at the front as well as at the end.
    EXPECT_EQ(levelSceneLoadManager::SceneNameOf("ClickLevelClick"), "Level");
}

// ---- showroom

class ShowroomTest : public test::V1Fixture {
protected:
    // Registers three templates, V1Car0 to V1Car2, which the showroom lists by name. Their objects
    // are called Car0 to Car2 and tagged "Player", which is how the tests find the one on show.
    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            AddTemplateText("V1Car" + std::to_string(i),
                            R"({"objects": [{"name": "Car)" + std::to_string(i) + R"(", "tag": "Player"}]})");
    }
    // The stored index is written before the scene loads, because the showroom reads it when it
    // starts.
    void Load(int stored) {
        prefs().SetInt(keys::kVehicleSelectionPointer, stored);
        ASSERT_TRUE(LoadSceneText(R"({"objects": [
          {"name": "Stand"},
          {"name": "Showroom", "components": [{"type": "vehicleSelectionManager", "fields": {
            "listOfVehicles": ["V1Car0", "V1Car1", "V1Car2"], "toRotate": "Stand", "rotateSpeed": 45}}]}]})"));
        Step();
        room = Get<vehicleSelectionManager>("Showroom");
    }
    // An empty string stands for no vehicle on show.
    std::string ShownName() {
        GameObject* car = world().FindWithTag("Player");
        return car ? car->name() : "";
    }
    vehicleSelectionManager* room = nullptr;
};

// The left arrow moves forward through the list and the right arrow moves back. From 2 the left
// arrow wraps to 0, and from there the right arrow wraps to 2 and then goes on to 1.
TEST_F(ShowroomTest, ArrowsWrapAndStoreEveryStep) {
    Load(2);
    EXPECT_EQ(ShownName(), "Car2");
    // The vehicle shown at start stands at a height of 1.2; one brought in by an arrow is placed
    // at 2.0.
    EXPECT_FLOAT_EQ(room->childObject.Get()->transform().position().y, 1.2f);
    room->leftButtonClick();
    Step();
    EXPECT_EQ(ShownName(), "Car0");
    EXPECT_EQ(prefs().GetInt(keys::kVehicleSelectionPointer), 0);
    EXPECT_FLOAT_EQ(room->childObject.Get()->transform().position().y, 2.0f);
    // The previous vehicle has to be gone after the step, otherwise two objects would carry the
    // tag and ShownName could return the old one.
    EXPECT_EQ(world().FindGameObjectsWithTag("Player").size(), 1u);
    room->rightButtonClick();
    Step();
    EXPECT_EQ(ShownName(), "Car2");
    EXPECT_EQ(prefs().GetInt(keys::kVehicleSelectionPointer), 2);
    room->rightButtonClick();
    Step();
    EXPECT_EQ(ShownName(), "Car1");
}

// At a speed of 45 the stand has clearly turned after a second. The bound of 10 degrees only rules
// out a standstill; the real check is that the vehicle has the same heading as its stand.
TEST_F(ShowroomTest, VehicleTurnsWithItsStand) {
    Load(0);
    StepSeconds(1);
    const float stand = Obj("Stand")->transform().eulerAngles().y;
    EXPECT_GT(stand, 10.0f);
    EXPECT_NEAR(room->childObject.Get()->transform().eulerAngles().y, stand, 1e-3f);
}

// Index 7 is past the three entries, so nothing is created. The arrow moves beyond the end and
// restarts at 0; taking 8 modulo 3 would give Car2 instead.
TEST_F(ShowroomTest, StoredPositionOutsideTheListShowsNothingUntilAnArrow) {
    Load(7);
    EXPECT_EQ(ShownName(), "");
    room->leftButtonClick();
    Step();
    EXPECT_EQ(ShownName(), "Car0");
}

}  // namespace
}  // namespace cordon::game
