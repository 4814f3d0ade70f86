// The largest mission, reached and played the way a player does: the level
// map's button for level 5 (bought after level 4 was won), the walk to the
// vehicle, the turret turned by dragging from where the jet lands on the
// screen, and the water cannon on a fire; an activist sprayed until it
// surrenders, cuffed on foot and handed in by the base.

#include "game/activists/EnemyAI.h"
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
    // The fire across the square, some 15 m off: the turret is turned to it.
    GameObject* fire = Obj("Fire_01");
    ASSERT_NO_FATAL_FAILURE(AimOnScreen(fire->transform().position()));
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    EXPECT_TRUE(StepUntil([&] { return level().CurrentFire() == 1; }, 15)) << "the fire was never put out";
    EXPECT_EQ(fire->transform().Find("Flames"), nullptr) << "the flames still burn";
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    Step();
    EXPECT_FALSE(level().MissionFaied());
}

// In the largest mission an activist in the square is aimed at by dragging
// the turret round, sprayed until it surrenders, then cuffed on foot and
// carried to the detention point by the base.
TEST_F(LargestLevelPlayTest, AnActivistSprayedCuffedAndHandedIn) {
    ASSERT_NO_FATAL_FAILURE(StartMission(0, 0, 5));
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());

    GameObject* activist = Obj("Activist_05");
    auto* ai = activist->GetComponent<game::EnemyAI>();
    ASSERT_NO_FATAL_FAILURE(AimOnScreen(activist->transform().position() + Vector3{0, 1, 0}));
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    EXPECT_TRUE(StepUntil([&] { return ai->SurrenderActive; }, 15)) << "the activist never surrendered";
    Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
    Step();
    EXPECT_EQ(level().CurrentActivist(), 1);
    EXPECT_FALSE(ai->DeathActive);

    Click("Canvas/HUD/UIPlayerVehicle/ExitVehicleButton");
    Step();
    ASSERT_FALSE(level().EnterVehicle());
    // Round the back of the vehicle, then up to the activist.
    const Vector3 behind = Vehicle().transform().position() - Flat(Vehicle().transform().forward()) * 5.0f;
    ASSERT_TRUE(WalkUntil([&] { return behind; },
                          [&] { return FlatDistance(Officer().transform().position(), behind) < 1; }, 15));
    ASSERT_TRUE(
        WalkUntil([&] { return activist->transform().position(); }, [&] { return level().HasDetainedPerson(); }, 30))
        << "the officer never cuffed the activist";
    const Vector3 point = Obj("ActivistDetentionPoint")->transform().position();
    EXPECT_TRUE(WalkUntil([&] { return point; }, [&] { return level().CurrentActivistDetention() == 1; }, 60))
        << "the activist was never handed in";
    EXPECT_FALSE(level().HasDetainedPerson());
    EXPECT_FALSE(level().MissionFaied());
}

}  // namespace
}  // namespace cordon::test
