// The HUD registry's group switching, the warning panel, and the helpers that
// follow the live camera.

#include "game/mission/CameraFacing.h"
#include "platform/markers/WaypointMarkers.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {
namespace {

using WarningType = EnumTypes::WarningType;

class HudTest : public MissionFixture {};

TEST_F(HudTest, DriveButtonStaysHiddenWhileCarryingADetainee) {
    ASSERT_TRUE(LoadMission());
    level().SetHasDetainedPerson(true);
    level().SetVehicleDoorContact(true);
    EXPECT_FALSE(Active("Canvas/HUD/DriveButton"));
    // Dropping the detainee at the door shows nothing until the contact changes.
    level().SetHasDetainedPerson(false);
    EXPECT_FALSE(Active("Canvas/HUD/DriveButton"));
    level().SetVehicleDoorContact(false);
    level().SetVehicleDoorContact(true);
    EXPECT_TRUE(Active("Canvas/HUD/DriveButton"));
}

TEST_F(HudTest, WarningsShowFor3Point5SecondsAndReArm) {
    ASSERT_TRUE(LoadMission());
    WarningManager& warnings = *WarningManager::Instance();
    warnings.SetWarning(WarningType::VehicleFireContact);
    EXPECT_TRUE(Active("Canvas/HUD/WarningPanel"));
    EXPECT_TRUE(Active("Canvas/HUD/Warn2"));
    StepSeconds(2.0f);
    warnings.SetWarning(WarningType::VehicleFireContact);  // the same again: nothing
    warnings.SetWarning(WarningType::VehicleMolotovContact);
    EXPECT_TRUE(Active("Canvas/HUD/Warn1"));
    EXPECT_FALSE(Active("Canvas/HUD/Warn2"));
    StepSeconds(3.3f);  // 5.3 s after the first: the second one still shows
    EXPECT_TRUE(Active("Canvas/HUD/WarningPanel"));
    EXPECT_TRUE(Active("Canvas/HUD/Warn1"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Active("Canvas/HUD/WarningPanel"));
    EXPECT_FALSE(Active("Canvas/HUD/Warn1"));
    EXPECT_EQ(warnings.CurrentWarning, WarningType::None);

    // The timer counts game time: a stopped game keeps the warning up.
    warnings.SetWarning(WarningType::VehicleArmorValue0);
    world().time().SetTimeScale(0);
    StepSeconds(5.0f);
    EXPECT_TRUE(Active("Canvas/HUD/Warn3"));
    world().time().SetTimeScale(1);

    warnings.SetWarning(WarningType::None);
    EXPECT_FALSE(Active("Canvas/HUD/WarningPanel"));
    EXPECT_FALSE(Active("Canvas/HUD/Warn3"));
}

TEST_F(HudTest, EndOfMissionClosesTheGameplayGroups) {
    ASSERT_TRUE(LoadMission());
    ClickButton(ButtonType::DriveVehicle);
    level().ActivistDied = true;
    level().CheckMissionFailConditions();
    EXPECT_FALSE(Active("Canvas/HUD"));
    EXPECT_FALSE(Active("Canvas/HUD/UIPlayerVehicle"));
    EXPECT_FALSE(vehicle().DrivingCanvas->gameObject().activeSelf());
}

TEST_F(HudTest, BarsTurnAboutTheVerticalTowardsTheLiveCamera) {
    MissionOptions options;
    options.extraObjects.push_back({{"name", "Bar"},
                                    {"transform", {{"position", {0, 5, 0}}, {"rotation", {0, 30, 0}}}},
                                    {"components", {Comp("EnemyBarCameraFollowManager", {{"_rotationSpeed", 1000}})}}});
    ASSERT_TRUE(LoadMission(options));
    Transform& bar = Obj("Bar")->transform();
    ASSERT_EQ(vehicle().CharacterCam->transform().position(), Vector3(0, 0, 0));

    // Straight above the camera there is no direction to face: the bar keeps its turn.
    Step(3);
    EXPECT_NEAR(bar.eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_NEAR(bar.eulerAngles().x, 0.0f, 1e-3f);

    // A factor far above 1 lands on the target instead of overshooting it.
    bar.SetPosition({10, 5, 0});
    Step();
    EXPECT_NEAR(bar.eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(bar.eulerAngles().x, 0.0f, 1e-2f);
}

TEST_F(HudTest, MarkersFollowTheFirstEnabledCamera) {
    MissionOptions options;
    options.extraObjects.push_back({
        {"name", "Markers"},
        {"components", {Comp("WaypointMarkerManager")}},
    });
    options.extraObjects.push_back({{"name", "Binder"}, {"components", {Comp("HudCameraBinder")}}});
    ASSERT_TRUE(LoadMission(options));
    auto& cams = refs().VehicleCameraSwitcher->cameras;
    WaypointMarkerManager& markers = *WaypointMarkerManager::Instance();
    EXPECT_EQ(markers.ReferenceTransform(), &cams[0]->transform());
    ClickButton(ButtonType::VehicleCameraSwitcher);
    Step();
    EXPECT_EQ(markers.ReferenceTransform(), &cams[1]->transform());
    refs().VehicleCameraSwitcher->DisableAllCameras();
    Step();
    EXPECT_EQ(markers.ReferenceTransform(), &cams[1]->transform());
}

}  // namespace
}  // namespace cordon::game::test
