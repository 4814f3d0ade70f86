// The first mission as shipped, played from the keyboard alone: the keys of
// data/controls.json press the HUD's own buttons and move its joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Slider.h"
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

TEST_F(KeyboardPlayTest, VehicleKeysPressTheirHudButtons) {
    PressKey("Return");
    ASSERT_TRUE(WalkToVehicleDoor());
    PressKey("E");
    ASSERT_TRUE(LevelManager::Instance()->EnterVehicle());
    auto& actions = *game::GamePlayButtonActionHandler::Instance();
    auto& audio = world().System<AudioSystem>();

    // Toggles: one press on, the next off.
    const struct {
        const char* key;
        std::function<bool()> on;
    } toggles[] = {
        {"L", [&] { return actions.bFlashingLightsControl; }},
        {"F", [&] { return actions.bShot; }},
    };
    for (const auto& t : toggles) {
        PressKey(t.key);
        EXPECT_TRUE(t.on()) << t.key;
        PressKey(t.key);
        EXPECT_FALSE(t.on()) << t.key;
    }
    // Hold buttons: set while the key is down.
    const struct {
        const char* key;
        const bool* flag;
    } holds[] = {
        {"R", &actions.bBarricadeArmorUp},
        {"G", &actions.bBarricadeArmorDown},
        {"T", &actions.bWindowArmorUp},
        {"Y", &actions.bWindowArmorDown},
    };
    for (const auto& h : holds) {
        Down(h.key);
        StepSeconds(0.2f);
        EXPECT_TRUE(*h.flag) << h.key;
        Up(h.key);
        EXPECT_FALSE(*h.flag) << h.key;
    }
    // The siren and an announcement are heard.
    audio.ClearLog();
    PressKey("Q");
    PressKey("X");
    size_t sirens = 0, announcements = 0;
    for (const auto& r : audio.PlayLog()) {
        sirens += r.clip.rfind("V1Siren", 0) == 0;
        announcements += r.clip.rfind("V1Anons", 0) == 0;
    }
    EXPECT_EQ(sirens, 1u);
    EXPECT_EQ(announcements, 1u);
    // The camera switches; the nozzle rises while PageUp is held.
    auto* cameras = Vehicle().GetComponentInChildren<game::VehicleCameraSwitcher>();
    ASSERT_NE(cameras, nullptr);
    const int camera = cameras->currentIndex;
    PressKey("V");
    EXPECT_NE(cameras->currentIndex, camera);
    auto* nozzle = Get<ui::Slider>("Canvas/HUD/MainNozzleXMovementSlider");
    const float pitch = nozzle->normalizedValue();
    Down("PageUp");
    StepSeconds(0.5f);
    Up("PageUp");
    EXPECT_GT(nozzle->normalizedValue(), pitch);
    for (const auto& line : log().Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

}  // namespace
}  // namespace cordon::test
