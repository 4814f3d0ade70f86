// The first mission's HUD as shipped: pause and settings, and the siren
// panel once the officer has walked to the vehicle and boarded. The mission
// itself, won and lost by input alone, is played in e2e_mission_play_test.cpp.

#include <gtest/gtest.h>

#include <string>

#include "game/v1/gameplay/rcvSirenManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Selectable.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class MissionPlayTest : public MissionPlay {
protected:
    void SetUp() override {
        StartMission(0);
        ASSERT_FALSE(Active("Canvas/MissionBriefingPanel"));
    }

    void Board() {
        ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
        ASSERT_TRUE(Active("Canvas/HUD/UIPlayerVehicle"));
    }

    void ExpectOnlyExpectedLog() {
        for (const auto& line : log().Lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
};

TEST_F(MissionPlayTest, PauseResumeAndSettingsSave) {
    Click("Canvas/HUD/PauseButton");
    Step();
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 0);
    Click("Canvas/PausePanel/ResumeButton");
    Step();
    EXPECT_FALSE(Active("Canvas/PausePanel"));
    EXPECT_EQ(world().time().timeScale(), 1);

    Click("Canvas/HUD/PauseButton");
    Click("Canvas/PausePanel/SettingsButton");
    Step();
    ASSERT_TRUE(Active("Canvas/SettingsPanel"));
    Click("Canvas/SettingsPanel/QualityButtons/2");
    Click("Canvas/SettingsPanel/VehicleControlButtons/2");
    EXPECT_EQ(prefs().GetInt("graphicQuality", -1), -1) << "only Save stores";
    Click("Canvas/SettingsPanel/SaveButton");
    Step();
    EXPECT_EQ(prefs().GetInt("graphicQuality", -1), 2);
    EXPECT_EQ(prefs().GetInt("vehicleControl", -1), 2);
    ExpectOnlyExpectedLog();
}

// The HUD's siren and announcement buttons drive the siren panel: the siren
// toggles its tone, an announcement plays and locks its button for a while.
TEST_F(MissionPlayTest, SirenAndAnnouncementButtons) {
    ASSERT_NO_FATAL_FAILURE(Board());
    ASSERT_TRUE(Active("Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/SirenButton"));
    auto* siren = Get<AudioSource>("SirenPanel/Siren2");
    auto* anons = Get<AudioSource>("SirenPanel/Anons1");
    auto* button = Get<ui::Button>("Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/AnnouncementButton");

    Click("Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/SirenButton");
    Step();
    EXPECT_TRUE(siren->isPlaying());
    Click("Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/AnnouncementButton");
    Step();
    EXPECT_TRUE(anons->isPlaying());
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(siren->volume, 0) << "an announcement mutes the siren";
    StepSeconds(game::rcvSirenManager::AnnouncementLockTime(1) + 0.2f);
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(siren->volume, Get<game::rcvSirenManager>("SirenPanel")->sirenSoundVolume);
    Click("Canvas/HUD/UIPlayerVehicle/SirenAndAnonsControl/SirenButton");
    Step();
    EXPECT_FALSE(siren->isPlaying());
    ExpectOnlyExpectedLog();
}

}  // namespace
}  // namespace cordon::test
