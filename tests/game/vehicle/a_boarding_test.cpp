// Boarding and leaving the vehicle, the door trigger, the vehicle cameras and
// the free-look swing after getting out.

#include "platform/physics/Collider.h"
#include "platform/render/CameraRigs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/game/vehicle/a_VehicleFixture.h"

namespace cordon::game::test {
namespace {

class BoardingTest : public VehicleFixture {
protected:
    VehicleCameraSwitcher& cams() { return *refs().VehicleCameraSwitcher; }
    // Counts within the switcher's own list, so a tagged camera outside it does not show up here.
    int CamerasTaggedMain() {
        int n = 0;
        for (auto& c : cams().cameras) n += c->gameObject().CompareTag("MainCamera") ? 1 : 0;
        return n;
    }
    // Sets the door contact directly instead of through the trigger, so a test can board without
    // giving the officer a collider.
    void Board() {
        level().SetVehicleDoorContact(true);
        ClickButton(ButtonType::DriveVehicle);
    }
};

TEST_F(BoardingTest, DoorTriggerReactsToTheOfficerAloneAndToTheEndFlags) {
    VehicleSetup s;
    // The qualified name picks the free function that builds JSON; plain Obj inside a test is the
    // fixture's lookup of a scene object.
    s.mission.extraObjects =
        json::array({Tagged(game::test::Obj("Stone", json::array({Comp("BoxCollider")})), "Stone")});
    ASSERT_TRUE(LoadVehicleMission(s));
    Collider& officer = *Obj("PlayerCharacter")->AddComponent<BoxCollider>();
    Collider& stone = *Get<BoxCollider>("Stone");

    // The handlers are called directly, so no physics step is involved and only their own check of
    // the collider decides.
    vehicle().OnTriggerEnter(stone);
    EXPECT_FALSE(level().VehicleDoorContact());
    vehicle().OnTriggerEnter(officer);
    EXPECT_TRUE(level().VehicleDoorContact());
    EXPECT_TRUE(Active("Canvas/HUD/DriveButton"));
    // The stone's exit must not end the contact that the officer still holds.
    vehicle().OnTriggerExit(stone);
    EXPECT_TRUE(level().VehicleDoorContact());
    vehicle().OnTriggerExit(officer);
    EXPECT_FALSE(level().VehicleDoorContact());

    // Only a mission both completed and failed keeps the door shut.
    struct Case {
        bool completed, failed, contact;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "completed " << c.completed << " failed " << c.failed);
        // Each case needs a fresh mission: the third expects no contact, although the two before
        // it end with one.
        ASSERT_TRUE(LoadVehicleMission());
        Collider& o = *Obj("PlayerCharacter")->AddComponent<BoxCollider>();
        level().SetMissionCompleted(c.completed);
        level().SetMissionFaied(c.failed);
        vehicle().OnTriggerEnter(o);
        EXPECT_EQ(level().VehicleDoorContact(), c.contact);
    }
}

TEST_F(BoardingTest, CamerasCycleWithTheDragAreaAndTheChaseTarget) {
    struct Case {
        int cameras;
        std::vector<int> indices;
        std::vector<bool> dragShown;
    };
    // From camera 0, three cameras give 1, 2 and then 0 again. The drag area is hidden at index 1
    // alone, which is also the one index where the chase camera gets its target.
    for (const Case& c : {Case{3, {1, 2, 0}, {false, true, true}}, Case{2, {1, 0}, {false, true}},
                          Case{4, {1, 2, 3, 0}, {false, true, true, true}}}) {
        SCOPED_TRACE(testing::Message() << c.cameras << " cameras");
        VehicleSetup s;
        s.cameras = c.cameras;
        ASSERT_TRUE(LoadVehicleMission(s));
        EXPECT_EQ(cams().currentIndex, 0);
        EXPECT_TRUE(cams().cameras[0]->enabled());
        EXPECT_EQ(CamerasTaggedMain(), 1);
        VehicleCamera& chase = *Get<VehicleCamera>("Vehicle/ChaseCam");
        for (size_t i = 0; i < c.indices.size(); ++i) {
            // Cleared before each click, so that a target found afterwards was set by this click
            // and is not left over from an earlier step.
            chase.SetTargetObject(nullptr);
            ClickButton(ButtonType::VehicleCameraSwitcher);
            ASSERT_EQ(cams().currentIndex, c.indices[i]);
            EXPECT_EQ(Active("Vehicle/ScreenDrag"), c.dragShown[i]) << "step " << i;
            EXPECT_EQ(chase.Target() != nullptr, c.indices[i] == 1) << "step " << i;
            // Checks the whole list, so that exactly one camera is enabled and tagged after each
            // click and the one before it has lost both.
            for (int k = 0; k < c.cameras; ++k) {
                EXPECT_EQ(cams().cameras[static_cast<size_t>(k)]->enabled(), k == c.indices[i]);
                EXPECT_EQ(cams().cameras[static_cast<size_t>(k)]->gameObject().CompareTag("MainCamera"),
                          k == c.indices[i]);
            }
        }
    }
}

TEST_F(BoardingTest, LeavingPutsTheOfficerOutAndUntagsTheCameras) {
    ASSERT_TRUE(LoadVehicleMission());
    GameObject* exitPoint = vehicle().VehicleExitPoint.Get();
    // A yaw that the officer can only be expected to have by taking over the exit point's
    // rotation; it is checked after the exit.
    exitPoint->transform().SetRotation(math::Euler(0, 40, 0));
    Board();
    ClickButton(ButtonType::VehicleCameraSwitcher);  // camera 1
    // Any gear but 0 would do: it makes the reset to 0 visible.
    vehicle().CarController->currentGear = 3;
    VehicleCamera& chase = *vehicle().VehicleCamera;
    chase.SetTargetObject(nullptr);

    ClickButton(ButtonType::ExitVehicle);
    GameObject& officer = *Obj("PlayerCharacter");
    EXPECT_TRUE(officer.activeSelf());
    EXPECT_EQ(officer.transform().position(), exitPoint->transform().position());
    EXPECT_NEAR(officer.transform().eulerAngles().y, 40, 1e-3);
    EXPECT_EQ(vehicle().CarController->currentGear, 0);
    EXPECT_FALSE(vehicle().CarController->canControl);
    EXPECT_FALSE(chase.enabled());
    EXPECT_FALSE(vehicle().DrivingCanvas->enabled());
    // Leaving gives the chase camera its target back, even though the camera itself is now
    // disabled.
    EXPECT_EQ(chase.Target(), &vehicle().Vehicle->transform());
    EXPECT_TRUE(vehicle().HasExitedVehicle());
    // The active camera stays enabled, without its tag.
    EXPECT_EQ(CamerasTaggedMain(), 0);
    EXPECT_TRUE(cams().cameras[1]->enabled());
    EXPECT_EQ(cams().PreviousMainCamera(), nullptr);

    // The switcher keeps its index while the officer is outside, so boarding again tags camera 1
    // and not camera 0.
    Board();
    EXPECT_EQ(CamerasTaggedMain(), 1);
    EXPECT_TRUE(cams().cameras[1]->gameObject().CompareTag("MainCamera"));
    EXPECT_TRUE(chase.enabled());

    // The end of a mission takes the controls only.
    vehicle().CarController->currentGear = 2;
    vehicle().VehicleMissionCompletedReset();
    EXPECT_FALSE(vehicle().CarController->canControl);
    EXPECT_EQ(vehicle().CarController->currentGear, 0);
    // Unlike getting out, this reset leaves the chase camera running and the vehicle marked as
    // under control.
    EXPECT_TRUE(chase.enabled());
    EXPECT_TRUE(vehicle().bVehicleControlActive);
}

TEST_F(BoardingTest, UntaggingWithoutCamerasKeepsTheRememberedOne) {
    ASSERT_TRUE(LoadVehicleMission());
    Camera* remembered = cams().PreviousMainCamera();
    ASSERT_NE(remembered, nullptr);
    // A copy of the handles, put back below so that the second half runs on the same cameras.
    std::vector<Handle<Camera>> kept = cams().cameras;
    cams().cameras.clear();
    // With an empty list there is nothing to untag, and the remembered camera must survive the
    // call.
    cams().UntagAllCameras();
    EXPECT_EQ(cams().PreviousMainCamera(), remembered);
    cams().cameras = kept;
    // With the list restored, the cameras are disabled and untagged, and the remembered one is
    // forgotten.
    cams().DisableAllCameras();
    EXPECT_EQ(cams().PreviousMainCamera(), nullptr);
    for (auto& c : cams().cameras) EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(remembered->gameObject().CompareTag("Untagged"));
}

TEST_F(BoardingTest, FreeLookSwingsTheShortWayForAboutOneSecondAndAFifth) {
    ASSERT_TRUE(LoadVehicleMission());
    FreeLookCamera& look = *Get<FreeLookCamera>("FreeLook");
    EXPECT_EQ(vehicle().CharacterCam.Get(), &look);
    // The exit faces 10 degrees and the view starts at 350. The short way is 20 degrees up to 370,
    // the same direction as 10; the long way would be 340 degrees down.
    vehicle().VehicleExitPoint->transform().SetRotation(math::Euler(0, 10, 0));
    Board();
    look.m_XAxis.Value = 350;

    ClickButton(ButtonType::ExitVehicle);  // the swing's first frame runs in this step
    // The first frame covers 5/60 of the 20 degrees, about 1.67, which puts the axis near 351.67.
    const float t = 5.0f / 60.0f;
    EXPECT_NEAR(look.m_XAxis.Value, 350 + 20 * t, 1e-3);  // towards 370, not down to 10
    StepSeconds(1.0f);
    EXPECT_TRUE(vehicle().HasExitedVehicle());
    // After a second more than three quarters of the way is done. The test does not ask for
    // exactly 370: it takes the value where the swing stops and checks that it no longer changes.
    EXPECT_GT(look.m_XAxis.Value, 365);
    StepSeconds(0.25f);
    EXPECT_FALSE(vehicle().HasExitedVehicle());
    const float settled = look.m_XAxis.Value;
    Step(5);
    EXPECT_EQ(look.m_XAxis.Value, settled);

    // The first swing left a call due at every frame up to 2.4 s after its
    // start: getting out again before then ends the new swing in its first frame.
    StepSeconds(0.2f);
    // About 1.55 s after the first swing began (1 + 0.25 + 5 frames + 0.2, and the clicks), so
    // still inside the 2.4 s.
    Board();
    ClickButton(ButtonType::ExitVehicle);
    EXPECT_FALSE(vehicle().HasExitedVehicle());

    // Once they have all run, a swing lasts its full time again.
    StepSeconds(1.0f);
    // Now more than 2.5 s after the first swing began. The swing is still running after 1.1 s and
    // over after 1.3 s, which brackets its length of 1.2 s.
    Board();
    ClickButton(ButtonType::ExitVehicle);
    StepSeconds(1.1f);
    EXPECT_TRUE(vehicle().HasExitedVehicle());
    StepSeconds(0.2f);
    EXPECT_FALSE(vehicle().HasExitedVehicle());
}

}  // namespace
}  // namespace cordon::game::test
