// The police base's door slides open while the player's vehicle stands in
// its trigger and closes behind it.

#include "game/mission/SceneReferences.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {
namespace {

class BaseDoorTest : public cordon::test::SceneFixture {};

// The vehicle is set down at the door and taken away again, not driven, so the test covers only
// the door's response to where the vehicle stands.
TEST_F(BaseDoorTest, OpensForTheVehicleAndClosesBehindIt) {
    ASSERT_TRUE(LoadSceneByName("Mission02"));
    Step(2);
    GameObject* panel = Obj("PoliceBase/AutomaticSlidingDoor/DoorPanel");
    // Taken before the vehicle moves and used as the reference for both checks, so no panel
    // coordinates are written into the test.
    const Vector3 closed = panel->transform().localPosition();
    GameObject* vehicle = SceneReferences::Instance()->PlayerVehicle.Get();
    ASSERT_NE(vehicle, nullptr);
    const Vector3 parked = vehicle->transform().position();
    const Vector3 door = Obj("PoliceBase/AutomaticSlidingDoor")->transform().position();
    vehicle->transform().SetPosition(door + Vector3{0, 0.6f, -2});
    StepSeconds(1.5f);
    // A distance has no sign, so the panel may slide either way.
    EXPECT_GT(math::Distance(panel->transform().localPosition(), closed), 6.5f) << "the door did not open";
    vehicle->transform().SetPosition(parked);
    StepSeconds(1.5f);
    EXPECT_LT(math::Distance(panel->transform().localPosition(), closed), 0.01f) << "the door did not close";
}

}  // namespace
}  // namespace cordon::game::test
