// The first mission as shipped, played from the keyboard alone: the keys of
// data/controls.json press the HUD's own buttons and move its joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "tests/e2e/KeyboardFixture.h"

namespace cordon::test {
namespace {

using game::LevelManager;
using game::SceneReferences;

class KeyboardPlayTest : public KeyboardFixture {
protected:
    void SetUp() override { LoadMission01(); }
    GameObject& Officer() { return *SceneReferences::Instance()->PlayerCharacter; }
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

    // On to the door, steering with the direction keys as a player watching the screen would.
    ASSERT_TRUE(WalkToVehicleDoor());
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
