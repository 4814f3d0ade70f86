// The first mission as shipped, played from the keyboard alone: the keys of
// data/controls.json press the HUD's own buttons and move its joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

using game::LevelManager;
using game::SceneReferences;

class KeyboardPlayTest : public SceneFixture {
protected:
    void SetUp() override {
        prefs().SetInt("SelectedVehicleIndex", 0);
        prefs().SetInt("SelectedLevel", 1);
        ASSERT_TRUE(LoadSceneByName("Mission01"));
        Step(2);
    }
    void Down(const std::string& k) { Inject(input::InputEvent::KeyDown(k)); }
    void Up(const std::string& k) { Inject(input::InputEvent::KeyUp(k)); }
    GameObject& Officer() { return *SceneReferences::Instance()->PlayerCharacter; }
    GameObject& Vehicle() { return *SceneReferences::Instance()->PlayerVehicle; }
};

TEST_F(KeyboardPlayTest, ReturnStartsEscapePausesAndResumes) {
    ASSERT_TRUE(Active("Canvas/MissionBriefingPanel"));
    PressKey("Return");
    EXPECT_FALSE(Active("Canvas/MissionBriefingPanel"));

    PressKey("Escape");
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 0);
    // From the settings, Escape goes back to the pause panel, then resumes.
    Click("Canvas/PausePanel/SettingsButton");
    ASSERT_TRUE(Active("Canvas/SettingsPanel"));
    PressKey("Escape");
    EXPECT_FALSE(Active("Canvas/SettingsPanel"));
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    PressKey("Escape");
    EXPECT_FALSE(Active("Canvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 1);
}

TEST_F(KeyboardPlayTest, OfficerWalksToTheDoorAndBoardsWithE) {
    PressKey("Return");
    const Vector3 start = Officer().transform().position();
    Down("W");
    StepSeconds(1.0f);
    Up("W");
    StepSeconds(0.3f);
    const Vector3 moved = Officer().transform().position() - start;
    EXPECT_GT(std::hypot(moved.x, moved.z), 0.5f);

    // Steer for the door with the direction keys, as a player watching the screen would.
    Transform* door = Vehicle().transform().Find("DriveVehicle");
    ASSERT_NE(door, nullptr);
    std::string held;
    for (int frame = 0; frame < 60 * 30 && !LevelManager::Instance()->VehicleDoorContact(); ++frame) {
        const Transform& cam = world().FindWithTag("MainCamera")->transform();
        Vector3 to = door->position() - Officer().transform().position();
        Vector3 f = cam.forward(), r = cam.right();
        const float ahead = to.x * f.x + to.z * f.z, side = to.x * r.x + to.z * r.z;
        const std::string want = std::abs(ahead) >= std::abs(side) ? (ahead > 0 ? "W" : "S") : (side > 0 ? "D" : "A");
        if (want != held) {
            if (!held.empty()) Up(held);
            Down(want);
            held = want;
        } else {
            Step();
        }
    }
    if (!held.empty()) Up(held);
    ASSERT_TRUE(LevelManager::Instance()->VehicleDoorContact());
    ASSERT_TRUE(Active("Canvas/HUD/VehicleDriveButton"));
    PressKey("E");
    ASSERT_TRUE(LevelManager::Instance()->EnterVehicle());
    EXPECT_TRUE(Active("Canvas/HUD/UIPlayerVehicle"));

    // The pause button is not covered by the vehicle's buttons.
    PressKey("Escape");
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    PressKey("Escape");
    EXPECT_FALSE(Active("Canvas/PausePanel"));
    // The same key leaves again.
    PressKey("E");
    EXPECT_FALSE(LevelManager::Instance()->EnterVehicle());
    for (const auto& line : log().Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

}  // namespace
}  // namespace cordon::test
