// The largest mission, reached and played the way a player does: the level
// map's button for level 5 (bought after level 4 was won), the walk to the
// vehicle, a drive across the square and the water cannon on a fire.

#include "platform/scene/SceneManager.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class LargestLevelPlayTest : public MissionPlay {};

TEST_F(LargestLevelPlayTest, FromTheLevelMapToAFirePutOut) {
    prefs().SetInt("LevelCompleted_4", 1);
    prefs().SetInt("LevelPurchased_5", 1);
    prefs().SetInt("SelectedVehicleIndex", 0);
    ASSERT_TRUE(LoadSceneByName("LevelMap"));
    Step();
    Click("Canvas/Level5");
    Click("Canvas/LevelPanel/PlayButton5");
    ASSERT_TRUE(StepUntil([&] { return world().System<SceneManager>().ActiveSceneName() == "Mission05"; }, 5));
    Step(2);
    Click("Canvas/MissionBriefingPanel/MissionStartButton");
    Step();
    ASSERT_EQ(level().CurrentLevel, 5);
    ASSERT_EQ(level().MaxFire, 10);

    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    // Up north street's fire: stop some 12 m short of it, facing it.
    GameObject* fire = Obj("Fire_03");
    const Vector3 firePos = Flat(fire->transform().position());
    const Vector3 from = Flat(Vehicle().transform().position());
    const Vector3 stand = firePos + (from - firePos) / math::Magnitude(from - firePos) * 12.0f;
    ASSERT_TRUE(DriveUntil([&] { return stand; },
                           [&] { return FlatDistance(Vehicle().transform().position(), stand) < 3 && Car().speed() < 1; },
                           30, 5))
        << "the vehicle never stopped before the fire";
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    EXPECT_TRUE(StepUntil([&] { return level().CurrentFire() == 1; }, 15)) << "the fire was never put out";
    EXPECT_EQ(fire->transform().Find("Flames"), nullptr) << "the flames still burn";
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    Step();
    EXPECT_FALSE(level().MissionFaied());
}

}  // namespace
}  // namespace cordon::test
