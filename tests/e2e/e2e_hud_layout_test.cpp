// The shipped HUDs laid out for the screens players have: at 1280 x 720,
// 1024 x 768 and 2560 x 1080, in every state a mission passes through, each
// shown press target is what a pointer at its centre reaches, the look
// areas lie under the buttons, nothing but one-line texts covers the middle
// of the view while the officer walks or drives, and the vehicle's meters
// are on screen while he drives. The states are reached the way a player
// reaches them: keys, the walk to the door and presses on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/mission/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/e2e/HudLaidOut.h"
#include "tests/e2e/KeyboardFixture.h"

namespace cordon::test {
namespace {

class HudLayoutTest : public KeyboardFixture {
protected:
    ui::UiSystem& ui() { return world().System<ui::UiSystem>(); }

    // The layout rules of `state` at every screen size; the screen is left at the first one.
    void ExpectLaidOut(const std::string& state, bool inPlay, const std::vector<std::string>& shown = {}) {
        test::ExpectLaidOut(world(), scene_ + ", " + state, inPlay, shown);
    }
    // A press and release at the centre of the object's rectangle, as a finger would.
    void Press(const std::string& path) {
        ui().Layout();
        GameObject* o = world().Find(path);
        ASSERT_NE(o, nullptr) << path;
        const Vector2 at = o->GetComponent<ui::RectTransform>()->ScreenRect().center();
        PointerDown(0, at);
        PointerUp(0, at);
    }

    std::string scene_;
};

TEST_F(HudLayoutTest, MissionsInEveryStateAndVehicle) {
    const std::vector<std::string> drivingMeters = {"Canvas/HUD/UIPlayerVehicle/VehicleHealthBar"};
    for (const char* scene : {"Mission01", "Mission02", "Mission03", "Mission04", "Mission05"})
        for (int vehicle : {0, 1}) {
            scene_ = std::string(scene) + (vehicle ? " (gas vehicle)" : " (water vehicle)");
            prefs().SetInt("SelectedVehicleIndex", vehicle);
            prefs().SetInt("SelectedLevel", 1);
            ASSERT_TRUE(LoadSceneByName(scene));
            ui().SetScreenSize(kPlayerScreens[0]);
            Step(2);
            ExpectLaidOut("briefing", false);
            PressKey("Return");
            ExpectLaidOut("on foot", true, {"Canvas/HUD/UIPlayerCharacter/HealthBar"});
            ASSERT_TRUE(WalkToVehicleDoor()) << scene_;
            ExpectLaidOut("at the door", true, {"Canvas/HUD/VehicleDriveButton"});
            PressKey("E");
            ASSERT_TRUE(game::LevelManager::Instance()->EnterVehicle()) << scene_;
            std::vector<std::string> meters = drivingMeters;
            meters.push_back(vehicle ? "Canvas/HUD/UIPlayerVehicle/GasAmmoBar" : "Canvas/HUD/UIPlayerVehicle/WaterBar");
            ExpectLaidOut("driving", true, meters);
            EXPECT_FALSE(Active("Canvas/HUD/PlayerCharacterControl/LeftJoystick")) << scene_;
            EXPECT_FALSE(Active("Canvas/HUD/PlayerCharacterControl/JumpButton")) << scene_;
            PressKey("Escape");
            ExpectLaidOut("paused", false);
            Press("Canvas/PausePanel/SettingsButton");
            ASSERT_TRUE(Active("Canvas/SettingsPanel")) << scene_;
            ExpectLaidOut("settings", false);
            PressKey("Escape");
            PressKey("Escape");
            ExpectLaidOut("resumed", true, meters);
        }
}

// Lost: the officer walks into the fire by the keys until the failure is
// told; its panel and both end buttons are then laid out like the rest.
TEST_F(HudLayoutTest, TheFailurePanelAndItsEndButtons) {
    LoadMission01();
    scene_ = "Mission01";
    PressKey("Return");
    const Vector3 fire = world().Find("Fire_A")->transform().position();
    game::LevelManager* level = game::LevelManager::Instance();
    ASSERT_TRUE(
        WalkByKeys([&] { return game::WalkKeyToward(world(), fire); }, [&] { return level->MissionFaied(); }, 60))
        << "the fire never took the officer";
    ExpectLaidOut("mission failed", false,
                  {"Canvas/MissionFailedPanel", "Canvas/MissionEndButtons/MainMenuButton",
                   "Canvas/MissionEndButtons/RestartButton"});
}

// The siren button lights its lamp while the siren sounds, and each settings
// row marks its chosen option with a bar, not only with the locked tint.
TEST_F(HudLayoutTest, TheSirenAndTheSettingsShowWhatIsOn) {
    LoadMission01();
    PressKey("Return");
    ASSERT_TRUE(WalkToVehicleDoor());
    PressKey("E");
    const std::string lamp = "Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/SirenButton/OnLamp";
    EXPECT_FALSE(Active(lamp));
    PressKey("Q");
    EXPECT_TRUE(Active(lamp));
    PressKey("Q");
    EXPECT_FALSE(Active(lamp));

    PressKey("Escape");
    Press("Canvas/PausePanel/SettingsButton");
    for (const char* row : {"QualityButtons", "VehicleControlButtons", "FpsButtons", "ShadowButtons"}) {
        const std::string path = std::string("Canvas/SettingsPanel/") + row;
        EXPECT_TRUE(Active(path + "/RowLabel")) << row;
        int marked = 0;
        for (const Transform* option : world().Find(path)->transform().children()) {
            const auto* button = option->gameObject().GetComponent<ui::Button>();
            if (!button) continue;
            const Transform* mark = option->Find("Chosen");
            ASSERT_NE(mark, nullptr) << option->gameObject().Path();
            EXPECT_EQ(mark->gameObject().activeSelf(), !button->interactable) << option->gameObject().Path();
            marked += mark->gameObject().activeSelf();
        }
        EXPECT_EQ(marked, 1) << row;
    }
    Press("Canvas/SettingsPanel/QualityButtons/0");
    EXPECT_TRUE(Active("Canvas/SettingsPanel/QualityButtons/0/Chosen"));
}

// The labels over activists and fires read from 15 m: at a 60-degree view
// on a 720-pixel-high screen each text is at least 12 pixels high there.
TEST_F(HudLayoutTest, WorldLabelsReadFromFifteenMetres) {
    const float pixelsPerMetre = 360 / std::tan(30 * 3.14159265f / 180) / 15;
    for (const char* scene : {"Mission01", "V1Level1"}) {
        ASSERT_TRUE(LoadSceneByName(scene));
        Step(2);
        int labels = 0;
        for (ui::Text* text : world().FindObjectsOfType<ui::Text>(true)) {
            ui::Canvas* canvas = text->canvas();
            if (!canvas || canvas->IsScreenSpace()) continue;
            ++labels;
            const float metres = text->fontSize * text->transform().lossyScale().y;
            EXPECT_GE(metres * pixelsPerMetre, 12) << scene << ": " << text->gameObject().Path();
        }
        EXPECT_GT(labels, 0) << scene;
    }
}

// While the officer drives, the walk keys steer the vehicle and leave the
// hidden walking joystick where it rests.
TEST_F(HudLayoutTest, TheWalkingJoystickRestsWhileDriving) {
    LoadMission01();
    PressKey("Return");
    ASSERT_TRUE(WalkToVehicleDoor());
    PressKey("E");
    ASSERT_TRUE(game::LevelManager::Instance()->EnterVehicle());
    auto* handle = Get<ui::RectTransform>("Canvas/HUD/PlayerCharacterControl/LeftJoystick/Handle");
    ASSERT_NE(handle, nullptr);
    const Vector2 rest = handle->anchoredPosition;
    Down("W");
    Step(30);
    EXPECT_EQ(handle->anchoredPosition.x, rest.x);
    EXPECT_EQ(handle->anchoredPosition.y, rest.y);
    Up("W");
}

}  // namespace
}  // namespace cordon::test
