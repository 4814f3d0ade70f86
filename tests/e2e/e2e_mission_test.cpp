// The first mission as shipped, played through its own HUD: the briefing,
// pause and settings, boarding at the door, the water cannon against an
// activist, the siren panel, and completion at the base. Where the player
// would walk or drive for minutes, the test places the officer, the vehicle
// or the activist instead; everything else goes through the buttons. The
// losses, and the activist worn down by input alone, are played in
// e2e_mission_play_test.cpp.

#include <gtest/gtest.h>

#include <string>

#include "game/activists/EnemyAI.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/v1/gameplay/rcvSirenManager.h"
#include "game/vehicle/WaterControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

using game::LevelManager;
using game::SceneReferences;

class MissionPlayTest : public SceneFixture {
protected:
    void SetUp() override {
        prefs().SetInt("SelectedVehicleIndex", 0);
        prefs().SetInt("SelectedLevel", 1);
        prefs().SetInt("money", 100);
        ASSERT_TRUE(LoadSceneByName("Mission01"));
        Step(2);
        Click("Canvas/MissionBriefingPanel/MissionStartButton");
        Step();
        ASSERT_FALSE(Active("Canvas/MissionBriefingPanel"));
    }

    LevelManager& level() { return *LevelManager::Instance(); }
    SceneReferences& refs() { return *SceneReferences::Instance(); }
    GameObject& Vehicle() { return *refs().PlayerVehicle; }
    GameObject& Officer() { return *refs().PlayerCharacter; }

    // The officer walks up to the door; the drive button appears and he boards.
    void Board() {
        Transform* door = Vehicle().transform().Find("DriveVehicle");
        ASSERT_NE(door, nullptr);
        Officer().transform().SetPosition(door->position() + Vector3{0, -0.5f, 0});
        StepSeconds(0.3f);
        ASSERT_TRUE(level().VehicleDoorContact());
        ASSERT_TRUE(Active("Canvas/HUD/VehicleDriveButton"));
        Click("Canvas/HUD/VehicleDriveButton");
        Step();
        ASSERT_TRUE(level().EnterVehicle());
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

TEST_F(MissionPlayTest, BoardSprayAnActivistUntilItSurrendersAndCompleteAtTheBase) {
    ASSERT_NO_FATAL_FAILURE(Board());

    // Aim a little downwards and spray; the activist is kept where the jet
    // passes at body height, far enough off that it does not flee.
    auto* slider = Get<ui::Slider>("Canvas/HUD/MainNozzleXMovementSlider");
    ASSERT_TRUE(Active("Canvas/HUD/MainNozzleXMovementSlider"));
    slider->SetValue(12);
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    Step();
    auto* water = Vehicle().GetComponentInChildren<game::WaterControl>();
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->_state, game::WaterControl::WaterState::Shooting);
    GameObject* jet = water->_waterTrigger.Get();
    ASSERT_TRUE(jet && jet->activeInHierarchy());

    GameObject* activist = Obj("Activist_A");
    auto* ai = activist->GetComponent<game::EnemyAI>();
    ASSERT_NE(ai, nullptr);
    // Where the jet's axis is 1 m above the street.
    auto place = [&] {
        const Vector3 from = jet->transform().position();
        const Vector3 dir = jet->transform().forward();
        if (dir.y > -0.01f) return false;
        const float t = (from.y - 1.0f) / -dir.y;
        if (t > 19.0f) return false;
        Vector3 at = from + dir * t;
        at.y = 0;
        activist->transform().SetPosition(at);
        return true;
    };
    for (int i = 0; i < 60 * 12 && !ai->SurrenderActive; ++i) {
        ASSERT_TRUE(place()) << "the jet does not reach the street";
        Step();
    }
    EXPECT_TRUE(ai->SurrenderActive);
    EXPECT_FALSE(ai->DeathActive);
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    Step();
    EXPECT_NE(water->_state, game::WaterControl::WaterState::Shooting);

    // The objectives are met, the vehicle reaches the base: paid once.
    level().CompleteMissionForTest();
    ASSERT_TRUE(level().ObjectivesCompleted());
    const int before = prefs().GetInt("money", 0);
    Vehicle().transform().SetPosition(Obj("PoliceBase/MissionReturnTrigger")->transform().position() + Vector3{0, 0.6f, 0});
    StepSeconds(1);
    EXPECT_TRUE(level().MissionCompleted());
    StepSeconds(5);
    EXPECT_EQ(prefs().GetInt("money", 0), before + level().RewardMoney);
    EXPECT_EQ(prefs().GetInt("LevelCompleted_1", 0), 1);
    EXPECT_TRUE(Active("Canvas/MissionCompletedPanel"));

    // Leaving and driving in again pays nothing more.
    Vehicle().transform().SetPosition({0, 0.6f, 0});
    StepSeconds(0.5f);
    Vehicle().transform().SetPosition(Obj("PoliceBase/MissionReturnTrigger")->transform().position() + Vector3{0, 0.6f, 0});
    StepSeconds(3);
    EXPECT_EQ(prefs().GetInt("money", 0), before + level().RewardMoney);
    EXPECT_FALSE(level().MissionFaied());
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
