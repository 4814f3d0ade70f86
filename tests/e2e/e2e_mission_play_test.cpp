// The first mission as shipped, played by input alone: the water cannon
// aimed by dragging and sprayed until an activist gives up, cuffing and the
// hand-in on foot, the whole mission won and paid, and the three ways to lose
// (the officer killed, the vehicle burnt out, an activist run over).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/activists/ActivistDeterredManagerV2.h"
#include "game/activists/EnemyAI.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/PlayerVehicleDamageReceiverManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/e2e/HudLaidOut.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class MissionRoadTest : public MissionPlay {
protected:
    void SetUp() override { SetFrameTime(1.0f / 30); }

    game::EnemyAI& Activist(const std::string& name) { return *Obj(name)->GetComponent<game::EnemyAI>(); }
    Vector3 PositionOf(const std::string& path) { return Obj(path)->transform().position(); }

    float WrappedDegrees(float d) { return std::fmod(d + 540.0f, 360.0f) - 180.0f; }
    float YawTowards(Vector3 from, Vector3 to) {
        const Vector3 d = Flat(to - from);
        return std::atan2(d.x, d.z) * math::kRad2Deg;
    }

    // Drags across the vehicle's drag area until the turret points at `target`.
    void AimAt(Vector3 target) {
        GameObject* turret = Obj(Vehicle().name() + "/WaterCannon");
        const Vector2 centre =
            Get<ui::RectTransform>(Vehicle().name() + "/DrivingCanvas/ScreenDrag")->ScreenRect().center();
        for (int stroke = 0; stroke < 12; ++stroke) {
            const float want = YawTowards(turret->transform().position(), target);
            const float off = WrappedDegrees(want - turret->transform().eulerAngles().y);
            if (std::abs(off) < 2) return;
            const float pixels = std::clamp(off / 0.25f, -200.0f, 200.0f);
            PointerDown(0, centre);
            for (int i = 1; i <= 8; ++i) Inject(input::InputEvent::PointerMove(0, centre + Vector2{pixels * i / 8, 0}));
            PointerUp(0, centre + Vector2{pixels, 0});
            StepSeconds(1.5f);
        }
    }

    void SetNozzlePitch(float degrees) { EXPECT_NEAR(PressNozzlePitch(degrees), degrees, 0.5f); }

    void ExpectFailedWith(const char* reasonText, const char* logLine) {
        EXPECT_TRUE(level().MissionFaied());
        EXPECT_TRUE(Active(std::string("Canvas/MissionFailedPanel/") + reasonText));
        EXPECT_TRUE(log().Contains(logLine)) << logLine;
        EXPECT_EQ(prefs().GetInt("LevelCompleted_1", 0), 0);
    }
};

TEST_F(MissionRoadTest, SprayAnActivistUntilItGivesUpThenCuffAndHandItIn) {
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    game::EnemyAI& ai = Activist("Activist_A");
    auto target = [&] { return ai.transform().position(); };
    ASSERT_TRUE(DriveUpToAndStop(target, 17));  // close, but out of its flee range
    SetNozzlePitch(12);                         // a little down: the jet meets the street nearer
    Spray(true);
    EXPECT_TRUE(StepUntil([&] { return ai.SurrenderActive; }, 30,
                          [&] {
                              if (world().time().frameCount() % 30 == 0) AimAt(target());
                          }))
        << "the jet never wore the activist down";
    Spray(false);
    EXPECT_EQ(level().CurrentActivist(), 1);

    Click("Canvas/HUD/UIPlayerVehicle/ExitVehicleButton");
    Step();
    ASSERT_FALSE(level().EnterVehicle());
    ASSERT_TRUE(WalkUntil(
        target, [&] { return ai.DetentionActive; }, 40))
        << "the officer never cuffed it";
    EXPECT_TRUE(level().HasDetainedPerson());
    StepSeconds(2.5f);  // the cuffing time
    const Vector3 handIn = PositionOf("ActivistDetentionPoint");
    ASSERT_TRUE(WalkUntil([&] { return handIn; }, [&] { return level().CurrentActivistDetention() == 1; }, 60))
        << "the hand-in never took it";
    EXPECT_FALSE(level().HasDetainedPerson());
    Step();
    EXPECT_EQ(world().Find("Activist_A"), nullptr);
}

// A fire shows its meter once the cannon's aim volume reaches it, and the
// jet puts it out.
TEST_F(MissionRoadTest, SprayAFireOut) {
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    const Vector3 fire = PositionOf("Fire_A");
    ASSERT_TRUE(DriveUpToAndStop([&] { return fire; }, 14));
    AimAt(fire);
    EXPECT_TRUE(Active("Fire_A/Extinguisher/Bar")) << "in reach, the fire shows its meter";
    SetNozzlePitch(12);
    Spray(true);
    EXPECT_TRUE(StepUntil([&] { return level().CurrentFire() == 1; }, 20,
                          [&] {
                              if (world().time().frameCount() % 30 == 0) AimAt(fire);
                          }))
        << "the jet never put the fire out";
    Spray(false);
}

// The gas-grenade vehicle aims by facing its target: grenades fired from a
// stop short of the flee range land their cloud on the activist.
TEST_F(MissionRoadTest, GasGrenadesMakeAnActivistGiveUp) {
    StartMission(1);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    ASSERT_TRUE(Active("Canvas/HUD/UIPlayerVehicle/GasAmmoBar"));
    game::EnemyAI& ai = Activist("Activist_A");
    auto target = [&] { return ai.transform().position(); };
    ASSERT_TRUE(DriveUpToAndStop(target, 18));
    EXPECT_TRUE(StepUntil([&] { return ai.SurrenderActive; }, 40,
                          [&] {
                              if (world().time().frameCount() % 75 == 0) Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
                          }))
        << "the gas never wore the activist down";
    EXPECT_EQ(level().CurrentActivist(), 1);
    ASSERT_FALSE(world().FindGameObjectsWithTag("Gas").empty()) << "the last shot's cloud still hangs";

    // The clouds clear: a minute on, none is left, and nothing still counts one.
    StepSeconds(60);
    EXPECT_TRUE(world().FindGameObjectsWithTag("Gas").empty());
    EXPECT_TRUE(ai.gameObject().GetComponentInChildren<game::ActivistDeterredManagerV2>()->_activeGasBombs.empty());
}

// The whole mission won by input alone: every activist sprayed into
// surrender, the fire put out and the barricade pushed into the zone from
// the vehicle; then on foot each activist cuffed and handed in; then the
// vehicle driven back into the base, which pays the reward once.
class MissionWinTest : public MissionRoadTest, public ::testing::WithParamInterface<int> {
protected:
    // A coarser step: the whole mission is minutes of play.
    void SetUp() override { SetFrameTime(1.0f / 20); }
    bool Gas() const { return GetParam() == 1; }

    // Drives up to `target` and wears it down until `done`: the water cannon
    // sprays it, re-aimed by dragging once a second; the gas-grenade vehicle
    // faces it and fires a grenade every few seconds.
    bool WearDown(const std::function<Vector3()>& target, const std::function<bool()>& done, float standOff,
                  float seconds) {
        if (!DriveUpToAndStop(target, Gas() ? standOff + 1 : standOff)) return false;
        int frame = 0;
        if (Gas())
            return StepUntil(done, seconds, [&] {
                if (frame++ % 75 == 0) Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
            });
        AimAt(target());
        Spray(true);
        const bool ok = StepUntil(done, seconds, [&] {
            if (++frame % 30 == 0) AimAt(target());
        });
        Spray(false);
        return ok;
    }
};

// The whole mission won by input alone with either vehicle: every activist
// worn down into surrender, the fire put out and the barricade pushed
// into the zone from the vehicle; then on foot each activist cuffed and
// handed in; then the vehicle driven back into the base, which pays the
// reward once; its result panel, double reward and end buttons are laid
// out for every screen.
TEST_P(MissionWinTest, WinTheMissionByInputAlone) {
    StartMission(GetParam());
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    if (!Gas()) SetNozzlePitch(12);  // a little down: the jet meets the street nearer

    // In an order that comes at each from afar, nose first.
    int surrendered = 0;
    for (const char* name : {"Activist_A", "Activist_C", "Activist_B"}) {
        game::EnemyAI& ai = Activist(name);
        ASSERT_TRUE(WearDown([&] { return ai.transform().position(); }, [&] { return ai.SurrenderActive; }, 17, 40))
            << "never wore " << name << " down";
        EXPECT_EQ(level().CurrentActivist(), ++surrendered);
    }
    const Vector3 fire = PositionOf("Fire_A");
    ASSERT_TRUE(WearDown([&] { return fire; }, [&] { return level().CurrentFire() == 1; }, 14, 30))
        << "never put the fire out";
    // The barricade is pushed nose first towards the zone's middle: the
    // vehicle first gets behind it (going round it if it stands in the way),
    // then drives through it at walking pace, and brakes and backs off once
    // it lies in the zone.
    const Vector3 zone = Flat(PositionOf("BarricadeZone"));
    GameObject* const barricade = Obj("Barricade_A");
    auto inZone = [&] {
        const Vector3 d = Flat(barricade->transform().position()) - zone;
        return std::abs(d.x) < 2.5f && std::abs(d.z) < 2.5f;
    };
    auto pushTarget = [&] {
        const Vector3 b = Flat(barricade->transform().position());
        const Vector3 car = Flat(Vehicle().transform().position());
        Vector3 dir = zone - b;
        dir = dir / std::max(math::Magnitude(dir), 1e-3f);
        const Vector3 behind = b - dir * 10.0f;
        const Vector3 toB = b - car;
        const float along = math::Dot(toB, dir);  // > 0: the car is behind the barricade
        const float off = math::Magnitude(toB - dir * along);
        // Lined up, or just behind it and heading in: push.
        if (along > 2 && (off < 1.2f || FlatDistance(car, behind) < 4)) return b + dir * 3.0f;
        if (along < 3 && FlatDistance(car, behind) > 8) {  // on the wrong side: round it
            const Vector3 side = math::Cross(dir, Vector3{0, 1, 0});
            const float s = math::Dot(car - b, side) >= 0 ? 1.f : -1.f;
            return b + side * (s * 7) - dir * 4.0f;
        }
        return behind;
    };
    ASSERT_TRUE(DriveUntil(pushTarget, inZone, 120, 0, 12))
        << "the barricade never reached the zone; it lies at " << barricade->transform().position().x << ", "
        << barricade->transform().position().z;
    StopOnHandbrake();
    Key("DownArrow", true);
    StepSeconds(1.5f);
    Key("DownArrow", false);
    StopOnHandbrake();
    StepSeconds(0.5f);
    ASSERT_TRUE(inZone()) << "the barricade left the zone";
    EXPECT_EQ(level().CurrentActivistBarricade(), 1);
    ASSERT_FALSE(level().ObjectivesCompleted()) << "the activists are still to be handed in";

    Click("Canvas/HUD/UIPlayerVehicle/ExitVehicleButton");
    Step();
    ASSERT_FALSE(level().EnterVehicle());
    const Vector3 handIn = PositionOf("ActivistDetentionPoint");
    // The next still in the field, each time round the parked vehicle: one
    // that he passes on the way to another is cuffed, and handed in, first.
    for (int handedIn = 0; handedIn < 3; ++handedIn) {
        const char* name = nullptr;
        for (const char* n : {"Activist_A", "Activist_B", "Activist_C"})
            if (!name && world().Find(n)) name = n;
        ASSERT_NE(name, nullptr) << "an activist went missing";
        game::EnemyAI& ai = Activist(name);
        ASSERT_TRUE(
            WalkUntil([&] { return ai.transform().position(); }, [&] { return level().HasDetainedPerson(); }, 90, true))
            << "the officer never cuffed " << name;
        StepSeconds(2.5f);  // the cuffing time
        ASSERT_TRUE(WalkUntil([&] { return handIn; },
                              [&] { return level().CurrentActivistDetention() == handedIn + 1; }, 90, true))
            << "the hand-in never took the activist cuffed on the way to " << name;
    }
    Step();
    EXPECT_TRUE(level().ObjectivesCompleted());
    EXPECT_FALSE(level().MissionCompleted()) << "not before the vehicle is back at the base";

    // Back to the vehicle from the hand-in points in the square: first to
    // the door's side of it, going round it, then in to the door.
    {
        const Vector3 door = Vehicle().transform().Find("DriveVehicle")->position();
        const Vector3 out = Flat(door - Vehicle().transform().position());
        const Vector3 doorSide = door + out / math::Magnitude(out) * 3.0f;
        ASSERT_TRUE(WalkUntil([&] { return doorSide; },
                              [&] { return FlatDistance(Officer().transform().position(), doorSide) < 1.5f; }, 60,
                              true));
    }
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    const int before = prefs().GetInt("money", 0);
    const Vector3 base = PositionOf("PoliceBase/MissionReturnTrigger");
    // Round the zone, 14 m off its middle, from wherever the pushes left the
    // vehicle to its east side, not through the barricades; then to the door.
    std::vector<Vector3> route;
    {
        const Vector3 from = Flat(Vehicle().transform().position()) - zone;
        const float a0 = std::atan2(from.z, from.x), a1 = std::atan2(-6.0f, 13.0f);
        float turn = std::remainder(a1 - a0, 360 * math::kDeg2Rad);
        const int legs = static_cast<int>(std::ceil(std::abs(turn) / 0.7f));
        for (int i = 1; i <= legs; ++i) {
            const float a = a0 + turn * static_cast<float>(i) / static_cast<float>(legs);
            route.push_back(zone + Vector3{14 * std::cos(a), 0, 14 * std::sin(a)});
        }
    }
    route.insert(route.end(), {zone + Vector3{13, 0, -6}, zone + Vector3{13, 0, 14}, base + Vector3{0, 0, -16}});
    for (const Vector3 waypoint : route) {
        ASSERT_TRUE(DriveUntil([&] { return waypoint; },
                               [&] { return FlatDistance(Vehicle().transform().position(), waypoint) < 6; }, 40, 0, 20))
            << "stuck on the way to the base at " << Vehicle().transform().position().x << ", "
            << Vehicle().transform().position().z;
    }
    ASSERT_TRUE(DriveUntil([&] { return base; }, [&] { return level().MissionCompleted(); }, 60, 0, 15))
        << "the base never took the vehicle; it stands at " << Vehicle().transform().position().x << ", "
        << Vehicle().transform().position().z;
    ExpectWonAndPaid(1, before);
    EXPECT_FALSE(level().MissionFaied());

    std::printf("Mission01 won in %.0f s of game time\n", world().time().time());  // for docs/SCENES.md

    // The engine is off now; the panel's counter runs out and pays nothing more.
    StepSeconds(5);
    EXPECT_EQ(prefs().GetInt("money", 0), before + level().RewardMoney);
    ExpectLaidOut(world(), std::string("Mission01 won, ") + (Gas() ? "gas vehicle" : "water vehicle"), false,
                  {"Canvas/MissionCompletedPanel/MissionCompletedRewardedAdButton",
                   "Canvas/MissionEndButtons/MainMenuButton", "Canvas/MissionEndButtons/RestartButton"});
}

INSTANTIATE_TEST_SUITE_P(BothVehicles, MissionWinTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "WaterCannon" : "GasGrenades"; });

TEST_F(MissionRoadTest, RunningAnActivistOverFailsTheMission) {
    StartMission(0, 2000);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    game::EnemyAI& ai = Activist("Activist_A");
    ASSERT_TRUE(DriveUntil([&] { return ai.transform().position(); }, [&] { return ai.DeathActive; }, 60, 0, 50))
        << "never caught it";
    EXPECT_FALSE(level().MissionFaied()) << "reported 8 s later";
    StepSeconds(8.5f);
    ExpectFailedWith("EnemyHealthIsOverText", "Mission failed: an activist was killed");
    EXPECT_EQ(prefs().GetInt("money", 0), 1000);
    EXPECT_EQ(Get<ui::Text>("Canvas/MissionFailedPanel/KilledPunishmentPointsText")->text, "-1000");
}

TEST_F(MissionRoadTest, TheOfficerDiesStandingInAFire) {
    StartMission(0);
    const Vector3 fire = PositionOf("Fire_A");
    auto* officer = Officer().GetComponent<game::PlayerCharacterDamageReceiverManager>();
    ASSERT_TRUE(WalkUntil([&] { return fire; }, [&] { return officer->_diedSoundPlay; }, 90)) << "he never died";
    StepSeconds(4.5f);
    ExpectFailedWith("PlayerCharacterHealthIsOverText", "Mission failed: the officer died");
    EXPECT_EQ(prefs().GetInt("money", -1), 0) << "the penalty of 250 takes the wallet of 100 to 0, not below";
    EXPECT_EQ(Get<ui::Text>("Canvas/MissionFailedPanel/HealthIsOverPunishmentPointsText")->text, "-250");

    // Each end button says where it leads; the second goes back to the
    // garage, where the mission is picked again.
    EXPECT_EQ(Get<ui::Text>("Canvas/MissionEndButtons/MainMenuButton/Label")->text, "MENU");
    EXPECT_EQ(Get<ui::Text>("Canvas/MissionEndButtons/RestartButton/Label")->text, "GARAGE");
    Click("Canvas/MissionEndButtons/RestartButton");
    EXPECT_TRUE(StepUntil([&] { return world().System<SceneManager>().ActiveSceneName() == "Garage"; }, 10));
}

TEST_F(MissionRoadTest, TheVehicleBurnsOutParkedInAFire) {
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    const Vector3 fire = PositionOf("Fire_A");
    ASSERT_TRUE(DriveUntil([&] { return fire; },
                           [&] { return FlatDistance(Vehicle().transform().position(), fire) < 2; }, 40, 3));
    Key("Space", true);
    EXPECT_TRUE(StepUntil([&] { return level().MissionFaied(); }, 120)) << "the vehicle never burnt out";
    ExpectFailedWith("PlayerVehicleHealthIsOverText", "Mission failed: the vehicle was destroyed");
    EXPECT_EQ(Get<ui::Text>("Canvas/MissionFailedPanel/HealthIsOverPunishmentPointsText")->text, "-500")
        << "the vehicle's penalty in the text the officer's shares";
}

}  // namespace
}  // namespace cordon::test
