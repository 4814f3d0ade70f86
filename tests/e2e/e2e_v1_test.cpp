// Version 1 as shipped, played the way a player plays it: from its splash
// through its menu into its levels, every step a click, a typed text, a key
// or a push of an on-screen joystick. Nothing in a scene is moved or set by
// the test; a test may start from a saved game (points, progress, profile).
// Where the player walks or drives, the test steers toward the spot the way
// a player watching the screen would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/look/HudAudit.h"
#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/ActivistDetention.h"
#include "game/v1/gameplay/FireExtinguishingManager.h"
#include "game/v1/gameplay/GasGrenadeShotManager.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/CarController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

using game::ActivistCharacterControllerManager;
using game::levelManager;

class V1PlayTest : public SceneFixture {
protected:
    const std::string& Scene() { return world().System<SceneManager>().ActiveSceneName(); }
    bool WaitForScene(std::string_view name, float limit = 10) {
        for (float t = 0; t < limit && Scene() != name; t += 0.1f) StepSeconds(0.1f);
        return Scene() == name;
    }
    levelManager& level() { return *levelManager::Instance(); }
    Vector3 OfficerAt() { return Obj("PlayerRiotPoliceMale")->transform().position(); }
    ActivistCharacterControllerManager& Activist(std::string_view name) {
        return *Get<ActivistCharacterControllerManager>(name);
    }
    void Stick(Vector2 v) { Inject(input::InputEvent::Joystick("PlayerRiotPoliceMale/Hud/MoveJoystick", v), false); }

    // Pushes the joystick toward (x, z) until `done` holds or the officer
    // stands there. The stick is camera-relative, as the player sees it: up
    // is where the camera looks. Lets go of the stick at the end.
    template <class Done>
    bool WalkTo(float x, float z, Done done, float limit = 20) {
        bool ok = false;
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (done()) {
                ok = true;
                break;
            }
            const Vector3 at = OfficerAt();
            const float dx = x - at.x, dz = z - at.z;
            const float len = std::sqrt(dx * dx + dz * dz);
            if (len < 0.3f) {
                ok = true;
                break;
            }
            const Transform& cam = Obj("Main Camera")->transform();
            Vector3 fwd = cam.forward();
            fwd.y = 0;
            fwd = math::Normalize(fwd);
            const Vector3 right = cam.right();
            const Vector3 want{dx / len, 0, dz / len};
            Stick({math::Dot(want, right), math::Dot(want, fwd)});
            Step();
        }
        Stick({0, 0});
        Step();
        return ok;
    }
    bool WalkTo(float x, float z) {
        return WalkTo(x, z, [] { return false; });
    }
    template <class Cond>
    bool WaitUntil(Cond cond, float limit) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (cond()) return true;
            StepSeconds(0.1f);
        }
        return cond();
    }
    bool EndButtonsUsable() {
        return Active("Canvas/MainMenuButton") && Get<ui::Button>("Canvas/MainMenuButton")->interactable &&
               Get<ui::Button>("Canvas/RestartButton")->interactable;
    }
    bool CanvasOn(std::string_view path) { return Active(path) && Get<ui::Canvas>(path)->enabled(); }
    void ExpectNoErrors() {
        for (const auto& line : log().Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
    // Holds the gas key and steers with the side keys toward `target` until
    // the car is within `stopAt` of it, then brakes to a stop.
    bool DriveTo(const std::string& car, Vector3 target, float stopAt) {
        std::string steering;
        auto steer = [&](const std::string& key) {
            if (key == steering) return;
            if (!steering.empty()) Inject(input::InputEvent::KeyUp(steering), false);
            if (!key.empty()) Inject(input::InputEvent::KeyDown(key), false);
            steering = key;
        };
        Inject(input::InputEvent::KeyDown("W"), false);
        bool ok = false;
        for (int i = 0; i < 60 * 30; ++i) {
            const Transform& t = Obj(car)->transform();
            Vector3 to = target - t.position();
            to.y = 0;
            if (math::Magnitude(to) < stopAt) {
                ok = true;
                break;
            }
            const float side = math::Dot(math::Normalize(to), t.right());
            steer(side > 0.05f ? "D" : side < -0.05f ? "A" : "");
            Step();
        }
        steer("");
        Inject(input::InputEvent::KeyUp("W"), false);
        Inject(input::InputEvent::KeyDown("S"), false);
        auto* controller = Obj(car)->GetComponent<CarController>();
        for (int i = 0; i < 60 * 10 && controller->speed() > 1; ++i) Step();
        Inject(input::InputEvent::KeyUp("S"));
        return ok;
    }
    // In the menu: the level page's button, the loader's start button, and
    // the level itself.
    void StartFromTheLevelPage(const std::string& button, std::string_view scene) {
        Click("Canvas/LevelSelection");
        Step();
        ASSERT_TRUE(Active("Canvas/Levels"));
        Click("Canvas/Levels/" + button);
        ASSERT_TRUE(WaitForScene("V1LevelLoader"));
        Click("Canvas/Start");
        ASSERT_TRUE(WaitForScene(scene));
    }
    // From the menu with the vehicle one showroom arrow away into level 1.
    void ChooseAndStartLevelOne(const std::string& arrow, int pointer) {
        ASSERT_TRUE(LoadSceneByName("V1MainMenu"));
        StepSeconds(0.5f);
        Click("Canvas/Showroom/" + arrow);
        Step();
        ASSERT_EQ(prefs().GetInt("vehicleSelectionPointer", -1), pointer);
        ASSERT_NO_FATAL_FAILURE(StartFromTheLevelPage("Level0", "V1Level1"));
    }
    void PlayToTheWin(const std::string& vehicle, int detain, int earned);
    // The briefing closed, the officer walks to the door and boards.
    void StartAndBoard(const std::string& vehicle) {
        Step(2);
        Click("Canvas/Briefing/StartButton");
        ASSERT_TRUE(level().missionBriefingControl_bool);
        ASSERT_NO_FATAL_FAILURE(WalkInAndBoard(vehicle));
    }
    void WalkInAndBoard(const std::string& vehicle) {
        const Vector3 door = Obj(vehicle + "/DriveVehicleCube")->transform().position();
        ASSERT_TRUE(WalkTo(door.x, door.z, [&] { return CanvasOn(vehicle + "/BoardCanvas"); }));
        Click(vehicle + "/BoardCanvas/BoardButton");
        ASSERT_FALSE(Active("PlayerRiotPoliceMale"));
    }
};

// From the splash into version 1's own menu and through every page of it,
// then into level 1 by the level page and the loader.
TEST_F(V1PlayTest, SplashMenuPagesAndTheFirstLevel) {
    ASSERT_TRUE(LoadSceneByName("V1Splash"));
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
    StepSeconds(0.5f);
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Name")->text, "PLAYER");

    // Profile: a name typed in lower-case Turkish comes out in plain capitals.
    Click("Canvas/Personalize");
    ASSERT_TRUE(Active("Canvas/Profile"));
    Click("Canvas/Profile/UserName");
    Inject(input::InputEvent::Typed("çağrı"));
    Click("Canvas/Profile/Plate");
    Inject(input::InputEvent::Typed("77"));
    Step();
    ASSERT_TRUE(Active("Canvas/Profile/Apply"));
    Click("Canvas/Profile/Apply");
    StepSeconds(0.5f);
    EXPECT_FALSE(Active("Canvas/Profile"));
    EXPECT_EQ(prefs().GetString("userName", ""), "PLAYERCAGRI");
    EXPECT_EQ(prefs().GetString("vehicleNumberPlate", ""), "000177");
    EXPECT_EQ(prefs().GetInt("profileData", 0), 1);
    EXPECT_EQ(Get<ui::Text>("Canvas/Card/Name")->text, "PLAYERCAGRI");

    // Settings: opening the page marks the choice in force, saving stores it.
    Click("Canvas/SettingsButton");
    ASSERT_TRUE(Active("Canvas/Settings"));
    EXPECT_FALSE(Get<ui::Button>("Canvas/Settings/Quality/4")->interactable) << "the default quality";
    Click("Canvas/Settings/Quality/1");
    Click("Canvas/Settings/Save");
    EXPECT_EQ(prefs().GetInt("graphicQuality", -1), 1);
    Click("Canvas/Settings/Back");
    StepSeconds(1.5f);  // the menu's interstitial is up about now, and the game's time stands while it is
    EXPECT_FALSE(Active("Canvas/Settings"));
    Click("Canvas/SettingsButton");
    EXPECT_FALSE(Get<ui::Button>("Canvas/Settings/Quality/1")->interactable);
    EXPECT_TRUE(Get<ui::Button>("Canvas/Settings/Quality/4")->interactable);
    Click("Canvas/Settings/Back");
    StepSeconds(0.5f);

    // Language: English swaps the Turkish texts and is remembered.
    Click("Canvas/Turkish");
    EXPECT_EQ(Get<ui::Text>("Canvas/Reward/Ready")->text, "HAZIR");
    EXPECT_EQ(Get<ui::Text>("Canvas/LevelSelection/Label")->text, "BÖLÜMLER") << "the buttons' names too";
    Click("Canvas/English");
    EXPECT_EQ(Get<ui::Text>("Canvas/Reward/Ready")->text, "READY");
    EXPECT_EQ(Get<ui::Text>("Canvas/LevelSelection/Label")->text, "LEVELS");
    EXPECT_EQ(prefs().GetInt("selectedLanguage", -1), 2);

    // The rewarded advert pays the menu's 300; the daily reward pays the
    // same way once its day has passed.
    Click("Canvas/RewardedAd");
    ASSERT_TRUE(WaitUntil([&] { return prefs().GetInt("missionPoints", 0) == 300; }, 5));
    Click("Canvas/Reward");
    StepSeconds(0.2f);
    EXPECT_FALSE(Get<ui::Button>("Canvas/Reward")->interactable);
    StepSeconds(5);  // the next advert loads meanwhile
    EXPECT_FALSE(Get<ui::Button>("Canvas/Reward")->interactable);
    clock().Advance(24 * 3600 + 1);
    ASSERT_TRUE(WaitUntil([&] { return prefs().GetInt("missionPoints", 0) == 600; }, 5));
    EXPECT_TRUE(Get<ui::Button>("Canvas/Reward")->interactable);

    // The showroom: the arrows step through the vehicles and store the choice.
    Click("Canvas/Showroom/Right");
    Step();
    EXPECT_EQ(prefs().GetInt("vehicleSelectionPointer", -1), 2);
    EXPECT_NE(world().Find("V1ShowroomAkrep"), nullptr);
    Click("Canvas/Showroom/Left");
    Step();
    EXPECT_EQ(prefs().GetInt("vehicleSelectionPointer", -1), 0);
    EXPECT_NE(world().Find("V1ShowroomPanzer"), nullptr);

    // Credits open the links.
    Click("Canvas/CreditsButton");
    Click("Canvas/Credits/WebSite");
    Click("Canvas/Credits/Discord");
    EXPECT_EQ(world().System<Application>().OpenedUrls().size(), 2u);
    Click("Canvas/Credits/Back");
    StepSeconds(0.5f);

    // The first level through the level page and the loader.
    ASSERT_NO_FATAL_FAILURE(StartFromTheLevelPage("Level0", "V1Level1"));
    Step(2);
    EXPECT_NE(world().Find("V1Panzer"), nullptr);
    EXPECT_TRUE(Active("Canvas/Briefing"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 600) << "level 1 is free";
    ExpectNoErrors();
}

// The officer boards, the water puts out the fire and makes every activist
// surrender, he gets out and takes the required ones in.
void V1PlayTest::PlayToTheWin(const std::string& vehicle, int detain, int earned) {
    ASSERT_NO_FATAL_FAILURE(StartAndBoard(vehicle));
    Click(vehicle + "/V1WaterCannonKit/Hud/WaterOpen");
    ASSERT_TRUE(WaitUntil(
        [&] { return level().currentActivist == level().maxActivist && level().currentFire == level().maxFire; }, 20))
        << level().currentActivist << " " << level().currentFire;
    Click(vehicle + "/V1WaterCannonKit/Hud/WaterClose");
    Click(vehicle + "/MechanicsCanvas/ExitButton");
    ASSERT_TRUE(Active("PlayerRiotPoliceMale"));

    const int before = prefs().GetInt("missionPoints", 0);
    for (int i = 1; i <= detain; ++i) {
        const std::string name = "Activist0" + std::to_string(i);
        const Vector3 a = Obj(name)->transform().position();
        ASSERT_TRUE(WalkTo(a.x, a.z, [&] { return Activist(name).bDetentionActive; })) << name;
        ASSERT_TRUE(level().bhasDetainedPerson);
        StepSeconds(3.5f);  // cuffing holds the officer
        const Vector3 handIn = Obj("HandInPoint")->transform().position();
        ASSERT_TRUE(WalkTo(handIn.x, handIn.z, [&] { return level().currentActivistDetention == i; })) << name;
        ASSERT_FALSE(level().bhasDetainedPerson);
    }

    ASSERT_TRUE(WaitUntil([&] { return EndButtonsUsable(); }, 16));
    EXPECT_TRUE(level().missionCompleted_bool);
    EXPECT_FALSE(level().missionFailed_bool);
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), before + earned);
    StepSeconds(2);
    EXPECT_EQ(Get<ui::Text>("Canvas/CompletedPanel/Earned")->text, "+" + std::to_string(earned));
}

// Level 1 won: the points are paid, the next level is opened on the level
// page, and the menu button leads there.
TEST_F(V1PlayTest, LevelOneIsWonAndOpensLevelTwo) {
    prefs().SetInt("missionPoints", 40);
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin("V1Panzer", 1, 1500));
    EXPECT_EQ(prefs().GetInt("levelLockedManager", 0), 1);
    ExpectNoErrors();
    Click("Canvas/MainMenuButton");
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
    StepSeconds(0.5f);

    Click("Canvas/LevelSelection");
    Step();
    ASSERT_TRUE(Active("Canvas/Levels"));
    EXPECT_TRUE(Get<ui::Button>("Canvas/Levels/Level1")->interactable);
    EXPECT_FALSE(Get<ui::Button>("Canvas/Levels/Level2")->interactable) << "level 3 is not reached yet";
    Click("Canvas/Levels/Back");
    StepSeconds(0.5f);
    EXPECT_FALSE(Active("Canvas/Levels"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 1540) << "nothing paid yet";
}

// With level 1 won earlier (its saved progress and points), level 2 is
// bought on the level page, played and won; Restart plays it again and the
// price is not taken twice.
TEST_F(V1PlayTest, LevelTwoIsBoughtWonAndRestarted) {
    prefs().SetInt("missionPoints", 1540);
    prefs().SetInt("levelLockedManager", 1);
    ASSERT_TRUE(LoadSceneByName("V1MainMenu"));
    StepSeconds(0.5f);
    ASSERT_NO_FATAL_FAILURE(StartFromTheLevelPage("Level1", "V1Level2"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 1540 - 250);
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin("V1Panzer", 1, 2000));
    EXPECT_EQ(prefs().GetInt("levelLockedManager", 0), 2);

    Click("Canvas/RestartButton");
    for (int i = 0; i < 100 && level().missionCompleted_bool; ++i) Step();
    ASSERT_TRUE(WaitForScene("V1Level2"));
    StepSeconds(0.5f);
    EXPECT_FALSE(level().missionCompleted_bool);
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 1540 - 250 + 2000);
    ExpectNoErrors();
}

// The third level, loaded as the loader would: two fires, three activists,
// two of them taken in one after the other.
TEST_F(V1PlayTest, LevelThreeIsWonTheSameWay) {
    ASSERT_TRUE(LoadSceneByName("V1Level3"));
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin("V1Panzer", 2, 2500));
    ExpectNoErrors();
}

// The officer walks into the fire and stays: armour, then health burn away;
// the mission fails with the officer's reason and penalty, and the menu
// button takes the player home with time running again.
// The water cannon's and the lights' HUDs are the vehicle's: hidden while
// the officer walks, shown once he drives; in both states, on the screens
// players have, every shown button takes a press at its centre.
TEST_F(V1PlayTest, TheVehicleHudsShowOnlyWhileDrivingAndEveryButtonTakesPresses) {
    auto& ui = world().System<ui::UiSystem>();
    auto reachable = [&](const char* state, bool inPlay) {
        for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080}}) {
            ui.SetScreenSize(screen);
            for (const auto& fault : look::CoveredPressTargets(world()))
                ADD_FAILURE() << state << ", " << screen.x << " x " << screen.y << ": " << fault;
            if (inPlay)
                for (const auto& fault : look::CentralViewIntrusions(world()))
                    ADD_FAILURE() << state << ", " << screen.x << " x " << screen.y << ": " << fault;
        }
        ui.SetScreenSize({1920, 1080});
    };
    const std::string vehicle = "V1Panzer";
    const std::vector<std::string> huds = {vehicle + "/V1WaterCannonKit/Hud", vehicle + "/V1VehicleLightsKit/Hud"};
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    Step(2);
    for (const auto& hud : huds) EXPECT_FALSE(Get<ui::Canvas>(hud)->IsShown()) << hud;
    reachable("briefing", false);
    Click("Canvas/Briefing/StartButton");
    reachable("on foot", true);
    ASSERT_NO_FATAL_FAILURE(WalkInAndBoard(vehicle));
    for (const auto& hud : huds) EXPECT_TRUE(Get<ui::Canvas>(hud)->IsShown()) << hud;
    reachable("driving", true);
    for (const std::string& meter : {std::string("Canvas/Hud/HealthBar"), vehicle + "/V1WaterCannonKit/Hud/WaterBar"})
        for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1024, 768}, Vector2{2560, 1080}}) {
            ui.SetScreenSize(screen);
            EXPECT_EQ(look::ShownOnScreen(world(), meter), "") << screen.x << " x " << screen.y;
        }
}

TEST_F(V1PlayTest, TheOfficerDiesInTheFireAndThePlayerLeavesForTheMenu) {
    prefs().SetInt("missionPoints", 100);
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    Step(2);
    Click("Canvas/Briefing/StartButton");
    const Vector3 fire = Obj("Fire01")->transform().position();
    ASSERT_TRUE(WalkTo(fire.x, fire.z));
    ASSERT_TRUE(WaitUntil([&] { return level().missionFailed_bool; }, 45));
    EXPECT_TRUE(level().bPlayerCharacterDied_OLD);
    EXPECT_FALSE(level().activistDeath_bool);
    EXPECT_TRUE(Active("Canvas/FailedPanel/OfficerOver"));
    EXPECT_TRUE(Active("Canvas/FailedPanel/HealthPenalty"));
    EXPECT_FALSE(Active("Canvas/FailedPanel/Killed"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 100 - 500);
    EXPECT_EQ(world().time().timeScale(), 0);
    ASSERT_TRUE(Active("Canvas/MainMenuButton"));
    ASSERT_TRUE(Active("Canvas/RestartButton"));
    ExpectNoErrors();

    Click("Canvas/MainMenuButton");
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 100 - 500) << "the penalty is taken once";
}

// The officer runs at the activists from the west: they flee east, one of
// them into the traffic of the main road, and the mission fails 7.4 s later
// with the activist's reason; Restart puts the player back at the start.
TEST_F(V1PlayTest, AnActivistFleeingIntoTheRoadIsKilledAndFailsTheMission) {
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    Step(2);
    Click("Canvas/Briefing/StartButton");
    const Vector3 a = Obj("Activist01")->transform().position();
    ASSERT_TRUE(WalkTo(a.x - 6, a.z));
    ASSERT_TRUE(
        WaitUntil([&] { return Activist("Activist01").bDeathActive || Activist("Activist02").bDeathActive; }, 15));
    EXPECT_FALSE(level().missionFailed_bool);
    ASSERT_TRUE(WaitUntil([&] { return level().missionFailed_bool; }, 9));
    EXPECT_TRUE(level().activistDeath_bool);
    EXPECT_FALSE(Activist("Activist01").bDeathActive && Activist("Activist02").bDeathActive) << "the road kills once";
    EXPECT_TRUE(Active("Canvas/FailedPanel/Killed"));
    EXPECT_TRUE(Active("Canvas/FailedPanel/KilledPenalty"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), -750);
    ExpectNoErrors();

    Click("Canvas/RestartButton");
    for (int i = 0; i < 100 && level().missionFailed_bool; ++i) Step();
    StepSeconds(0.5f);
    EXPECT_EQ(Scene(), "V1Level1");
    EXPECT_FALSE(level().missionFailed_bool);
    EXPECT_TRUE(Active("Canvas/Briefing"));
}

// The water-cannon vehicle chosen in the showroom stands further from the
// street: the player turns the turret with its joystick until the aim
// outlines the activists, sprays them, then turns on to the fire.
TEST_F(V1PlayTest, TheTurretIsTurnedOntoTheActivistsAndTheFire) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Left", 1));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Toma"));

    const std::string hud = "V1Toma/V1WaterCannonKit/Hud/";
    auto outlined = [&](const char* name) { return Get<game::Outline>(name)->enabled(); };
    auto turn = [&](auto until) {
        for (int i = 0; i < 600 && !until(); ++i) {
            Inject(input::InputEvent::Joystick(hud + "NozzleJoystick", {-0.8f, 0.1f}), false);
            Step();
        }
        Inject(input::InputEvent::Joystick(hud + "NozzleJoystick", {0, 0}));
        return until();
    };
    ASSERT_TRUE(turn([&] { return outlined("Activist01") && outlined("Activist02"); }));
    Click(hud + "WaterOpen");
    ASSERT_TRUE(WaitUntil([&] { return level().currentActivist == 2; }, 20));
    Click(hud + "WaterClose");
    ASSERT_TRUE(turn([&] { return Active("Fire01/Bar/Aim"); }));
    Click(hud + "WaterOpen");
    ASSERT_TRUE(WaitUntil([&] { return level().currentFire == 1; }, 20));
    ExpectNoErrors();
}

// The gas-grenade car: driven up the street with the keys, it fires its
// grenades at the activists until they give up.
TEST_F(V1PlayTest, TheGasCarIsDrivenUpAndGassesTheActivists) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Right", 2));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Akrep"));

    const Vector3 a1 = Obj("Activist01")->transform().position();
    const Vector3 a2 = Obj("Activist02")->transform().position();
    const Vector3 target = (a1 + a2) * 0.5f;
    ASSERT_TRUE(DriveTo("V1Akrep", target, 18));
    for (int shot = 0; shot < 6 && level().currentActivist < 2; ++shot) {
        Click("V1Akrep/GasCanvas/ShotButton");
        StepSeconds(2.2f);  // the button is locked for 2 s after a shot
    }
    ASSERT_TRUE(WaitUntil([&] { return level().currentActivist == 2; }, 10));
    ExpectNoErrors();
}

// The water cannon's barrel rests level; held, Up raises it to the top of
// its range (20 degrees up), Down lowers it to the foot (15 degrees down),
// and Up raises it again. The barrel-angle slider pitches the roof turret's
// barrel, which has a look of its own.
TEST_F(V1PlayTest, TheBarrelMovesOverItsWholeRangeAndTheSliderPitchesTheTurret) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Left", 1));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Toma"));
    const std::string kit = "V1Toma/V1WaterCannonKit/";
    // Degrees above the level, along the object's forward axis.
    auto elevation = [&](const std::string& path) {
        return std::asin(std::clamp(Obj(path)->transform().forward().y, -1.0f, 1.0f)) * math::kRad2Deg;
    };
    const std::string barrel = kit + "Nozzle/NozzleHead/Barrel";
    EXPECT_NEAR(elevation(barrel), 0, 1);
    auto hold = [&](const char* button) {
        const Vector2 at = Get<ui::RectTransform>(kit + "Hud/" + button)->ScreenRect().center();
        PointerDown(0, at);
        StepSeconds(1.5f);
        PointerUp(0, at);
        Step();
    };
    hold("NozzleUp");
    EXPECT_NEAR(elevation(barrel), 20, 2.5f);
    hold("NozzleDown");
    EXPECT_NEAR(elevation(barrel), -15, 2.5f);
    hold("NozzleUp");
    EXPECT_NEAR(elevation(barrel), 20, 2.5f);

    const std::string slider = "V1Toma/V1VehicleLightsKit/Hud/BarrelPitch";
    ASSERT_TRUE(Active(slider));
    const ui::Rect r = Get<ui::RectTransform>(slider)->ScreenRect();
    const Vector2 at{r.x + 0.75f * r.width, r.center().y};
    PointerDown(0, at);
    PointerUp(0, at);
    Step();
    const float pitch = Get<ui::Slider>(slider)->value();
    EXPECT_GT(pitch, 5);
    const std::string turret = "V1Toma/V1VehicleLightsKit/Turret/Barrel/BarrelLook";
    ASSERT_NE(Get<MeshRenderer>(turret), nullptr);
    EXPECT_NEAR(elevation(turret), -pitch, 1) << "a positive pitch points it down";
    ExpectNoErrors();
}

// Let go at 30 km/h, the car rolls to a stop within 15 m without the brake.
TEST_F(V1PlayTest, LetGoAtThirtyTheCarStopsWithinFifteenMetres) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Right", 2));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Akrep"));
    auto* car = Obj("V1Akrep")->GetComponent<CarController>();
    Inject(input::InputEvent::KeyDown("W"), false);
    ASSERT_TRUE(WaitUntil([&] { return car->speed() >= 30; }, 10)) << "never reached 30 km/h";
    Inject(input::InputEvent::KeyUp("W"), false);
    const Vector3 released = Obj("V1Akrep")->transform().position();
    ASSERT_TRUE(WaitUntil([&] { return car->speed() < 0.5f; }, 15)) << "still rolling";
    Vector3 rolled = Obj("V1Akrep")->transform().position() - released;
    rolled.y = 0;
    EXPECT_LE(math::Magnitude(rolled), 15);
    EXPECT_GT(math::Magnitude(rolled), 5) << "it stopped against something, not by itself";
}

// The first reverse a player tries from the start does not back the water
// cannon into the filling station with its full tank.
TEST_F(V1PlayTest, AReverseFromTheStartMissesTheFillingStation) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Left", 1));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Toma"));
    const int points = prefs().GetInt("missionPoints", 0);
    Inject(input::InputEvent::KeyDown("S"), false);
    const double until = world().time().time() + 3;
    while (world().time().time() < until) {
        Step();
        ASSERT_FALSE(game::rcvTomaItemsControls::Instance()->waterTriggerContactControl_bool)
            << "backed into the station at " << Obj("V1Toma")->transform().position().x;
    }
    Inject(input::InputEvent::KeyUp("S"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), points);
}

// Out of water with no station near, or out of grenades: the panel's
// advert button plays a rewarded advert, which refills the tool of the
// vehicle being driven and pays 100 points.
TEST_F(V1PlayTest, AnAdvertRefillsTheEmptyWaterTank) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Left", 1));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Toma"));
    const std::string hud = "V1Toma/V1WaterCannonKit/Hud/";
    auto& tank = *game::rcvTomaItemsControls::Instance();
    Click(hud + "WaterOpen");
    ASSERT_TRUE(WaitUntil([&] { return Active(hud + "NoStationPanel"); }, 70)) << "the tank never ran dry";
    const int points = prefs().GetInt("missionPoints", 0);
    Click(hud + "NoStationPanel/AdvertRefill");
    ASSERT_TRUE(WaitUntil([&] { return tank.rcv_MaxWaterTank >= tank.rcv_MaxWaterTankLoad; }, 30))
        << tank.rcv_MaxWaterTank << " points " << prefs().GetInt("missionPoints", 0) << " was " << points;
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), points + 100);
    ExpectNoErrors();
}

TEST_F(V1PlayTest, AnAdvertRefillsTheEmptyGrenadeMagazine) {
    ASSERT_NO_FATAL_FAILURE(ChooseAndStartLevelOne("Right", 2));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Akrep"));
    auto& launcher = *game::GasGrenadeShotManager::Instance();
    for (int shot = 0; shot < 12 && !Active("V1Akrep/GasCanvas/ReloadPanel"); ++shot) {
        Click("V1Akrep/GasCanvas/ShotButton");
        StepSeconds(2.2f);  // the button is locked for 2 s after a shot
    }
    ASSERT_TRUE(Active("V1Akrep/GasCanvas/ReloadPanel")) << launcher.GasGrenadeCurrent << " grenades left";
    const int points = prefs().GetInt("missionPoints", 0);
    Click("V1Akrep/GasCanvas/ReloadPanel/AdvertRefill");
    ASSERT_TRUE(WaitUntil([&] { return launcher.GasGrenadeCurrent == launcher.GasGrenadeMax; }, 5));
    EXPECT_FALSE(Active("V1Akrep/GasCanvas/ReloadPanel"));
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), points + 100);
    ExpectNoErrors();
}

// Pause, the settings page and back, resume; paused again, the menu button
// takes the player home with time running.
TEST_F(V1PlayTest, PausedPlayerReachesSettingsResumesAndLeavesForTheMenu) {
    prefs().SetString("userName", "KOMISER");
    prefs().SetInt("missionPoints", -20);
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    Step(2);
    EXPECT_FALSE(Active("Canvas/PauseButton")) << "not during the briefing";
    Click("Canvas/Briefing/StartButton");
    Step();
    ASSERT_TRUE(Active("Canvas/PauseButton"));
    Click("Canvas/PauseButton");
    Step();
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_TRUE(Active("Canvas/PausedPanel"));
    EXPECT_TRUE(world().System<AudioSystem>().pause);
    EXPECT_EQ(Get<ui::Text>("Canvas/PausedPanel/Card/Name")->text, "KOMISER");
    EXPECT_EQ(Get<ui::Text>("Canvas/PausedPanel/Card/Points")->text, "-20");
    EXPECT_TRUE(Active("Canvas/MainMenuButton"));

    Click("Canvas/PausedPanel/SettingsButton");
    Step();
    EXPECT_TRUE(Active("Canvas/SettingsPanel"));
    EXPECT_FALSE(Active("Canvas/MainMenuButton")) << "the settings page hides the end buttons";
    Click("Canvas/SettingsPanel/BackButton");
    Step();
    Click("Canvas/PausedPanel/ContinueButton");
    Step();
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_FALSE(Active("Canvas/PausedPanel"));
    EXPECT_FALSE(world().System<AudioSystem>().pause);

    Click("Canvas/PauseButton");
    Step();
    Click("Canvas/MainMenuButton");
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
    StepSeconds(0.5f);
    EXPECT_EQ(world().time().timeScale(), 1);
    EXPECT_FALSE(world().System<AudioSystem>().pause);
    ExpectNoErrors();
}

// The older settings' volume slider governs version 1's sound: the city's
// slogans play at full gain; the player goes home, opens the settings and
// their "more" page, presses the slider a quarter of the way along and
// saves; in the level the slogans now play 60 dB down.
TEST_F(V1PlayTest, TheVolumeSliderTurnsTheLevelsDown) {
    ASSERT_TRUE(LoadSceneByName("V1MainMenu"));
    StepSeconds(0.5f);
    ASSERT_NO_FATAL_FAILURE(StartFromTheLevelPage("Level0", "V1Level1"));
    Step(2);
    auto& audio = world().System<AudioSystem>();
    const auto sloganGain = [&] {
        float gain = -1;
        for (const AudioPlayRecord& r : audio.PlayLog())
            if (r.source == "Sounds/Slogans") gain = r.gain;
        return gain;
    };
    ASSERT_TRUE(Get<AudioSource>("Sounds/Slogans")->isPlaying());
    EXPECT_FLOAT_EQ(sloganGain(), 1);

    Click("Canvas/Briefing/StartButton");
    Step();
    Click("Canvas/PauseButton");
    Step();
    Click("Canvas/MainMenuButton");
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
    StepSeconds(0.5f);
    Click("Canvas/SettingsButton");
    Click("Canvas/Settings/More");
    ASSERT_TRUE(Active("Canvas/OldSettings"));
    const ui::Rect r = Get<ui::RectTransform>("Canvas/OldSettings/Volume")->ScreenRect();
    const Vector2 at{r.x + 0.25f * r.width, r.center().y};
    PointerDown(0, at);
    PointerUp(0, at);
    const float volume = Get<ui::Slider>("Canvas/OldSettings/Volume")->value();
    EXPECT_NEAR(volume, -60, 1);
    Click("Canvas/OldSettings/Apply");
    EXPECT_FLOAT_EQ(prefs().GetFloat("soundLevelSettings", 0), volume);
    Click("Canvas/Settings/Back");
    StepSeconds(1.5f);  // past the menu's interstitial

    audio.ClearLog();
    ASSERT_NO_FATAL_FAILURE(StartFromTheLevelPage("Level0", "V1Level1"));
    Step(2);
    ASSERT_TRUE(Get<AudioSource>("Sounds/Slogans")->isPlaying());
    EXPECT_NEAR(sloganGain(), DecibelsToGain(volume), 1e-6);
    ExpectNoErrors();
}

}  // namespace
}  // namespace cordon::test
