// The water cannon: spraying drains the tank; an empty tank locks the shot
// button and refills by itself behind the refill panel; the rewarded refill;
// the end of the mission; the turret and barrel.

#include <cmath>

#include "tests/game/vehicle/a_VehicleFixture.h"

namespace cordon::game::test {
namespace {

using WaterState = WaterControl::WaterState;

class WaterTest : public VehicleFixture {
protected:
    bool LoadWater(json fields = json::object()) {
        VehicleSetup s;
        s.water = std::move(fields);
        return LoadVehicleMission(s);
    }
    // Sprays until the tank is empty and the refill has started.
    void EmptyTheTank() {
        ClickButton(ButtonType::Shot);
        for (int i = 0; i < 2000 && water()._state != WaterState::Filling; ++i) Step();
        ASSERT_EQ(water()._state, WaterState::Filling);
    }
    std::string ShotIcon() { return Get<ui::Image>("Canvas/Shot")->sprite.name; }
};

TEST_F(WaterTest, SprayingDrainsTheTankAndTurnsTheJetOnAndOff) {
    ASSERT_TRUE(LoadWater());  // 500 L, 10 s of spray: 50 L/s
    EXPECT_EQ(JetRate(), 0);
    EXPECT_EQ(TextOf("Canvas/HUD/WaterBarText"), "500/500LT");

    ClickButton(ButtonType::Shot);
    EXPECT_TRUE(actions().bShot);
    EXPECT_EQ(water()._state, WaterState::Shooting);
    EXPECT_EQ(JetRate(), 3000);
    EXPECT_TRUE(Active("Vehicle/Cannon/Barrel/Jet/Hit"));
    EXPECT_TRUE(Active("Vehicle/Cannon/Sound"));
    EXPECT_EQ(ShotIcon(), "on");
    EXPECT_NEAR(water()._waterCapacity, 500 - 50.0f / 60, 1e-3);  // the first step drains at once

    StepSeconds(2.0f);
    EXPECT_NEAR(water()._waterCapacity, 400 - 50.0f / 60, 0.05);
    EXPECT_EQ(TextOf("Canvas/HUD/WaterBarText"), "399/500LT");
    EXPECT_NEAR(Fill("Canvas/HUD/WaterBarImage"), 399.17f / 500, 1e-3);
    EXPECT_GT(Get<ParticleSystem>("Vehicle/Cannon/Barrel/Jet")->particleCount(), 0);

    ClickButton(ButtonType::Shot);
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_EQ(JetRate(), 0);
    EXPECT_FALSE(Active("Vehicle/Cannon/Barrel/Jet/Hit"));
    EXPECT_FALSE(Active("Vehicle/Cannon/Sound"));
    const float left = water()._waterCapacity;
    StepSeconds(1.0f);
    EXPECT_EQ(water()._waterCapacity, left);
    EXPECT_FALSE(water().IsShootRoutineRunning());
}

TEST_F(WaterTest, AnEmptyTankLocksTheShotButtonUntilTheRefillEnds) {
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 1}}));
    EmptyTheTank();
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(ShotIcon(), "off");
    EXPECT_FALSE(shotButton().interactable);
    EXPECT_TRUE(Active("Canvas/HUD/WaterFillingPanel"));
    EXPECT_EQ(JetRate(), 0);
    EXPECT_FALSE(Active("Vehicle/Cannon/Barrel/Jet/Hit"));
    // A full refill of 30 s: 29.9 s left after the first step, plus 0.75.
    EXPECT_EQ(TextOf("Canvas/HUD/WaterDurationText"), "00:00:30");

    // The locked button sends nothing.
    int presses = 0;
    actions().OnShotToggled.Add([&](bool) { ++presses; });
    ClickButton(ButtonType::Shot);
    EXPECT_EQ(presses, 0);

    // A refused press (reaching the handler some other way) only clears the spray.
    actions().HandleButtonClicked(ButtonType::Shot);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(ShotIcon(), "off");
    EXPECT_EQ(water()._state, WaterState::Filling);

    StepSeconds(15.0f);
    EXPECT_NEAR(water()._waterCapacity, 250, 5);
    EXPECT_EQ(water()._state, WaterState::Filling);
    EXPECT_NEAR(Fill("Canvas/HUD/WaterFillingBarImage"), water()._waterCapacity / 500, 1e-4);
    StepSeconds(15.2f);
    EXPECT_EQ(water()._waterCapacity, 500);
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_TRUE(shotButton().interactable);
    EXPECT_FALSE(Active("Canvas/HUD/WaterFillingPanel"));
    EXPECT_EQ(TextOf("Canvas/HUD/WaterBarText"), "500/500LT");
    EXPECT_FALSE(water().IsFillRoutineRunning());

    ClickButton(ButtonType::Shot);
    EXPECT_EQ(water()._state, WaterState::Shooting);
}

TEST_F(WaterTest, ATankEmptyAtStartRefillsOnTheFirstPressWithoutSpraying) {
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 0}}));
    ClickButton(ButtonType::Shot);
    EXPECT_EQ(water()._state, WaterState::Filling);
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(ShotIcon(), "off");
    EXPECT_EQ(JetRate(), 0);
    Step(10);
    EXPECT_EQ(Get<ParticleSystem>("Vehicle/Cannon/Barrel/Jet")->particleCount(), 0);
}

TEST_F(WaterTest, TheClosedPanelComesBackOnlyWithTheNextRefill) {
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 0}, {"_waterFillingDuration", 2}}));
    water().OnWaterFillingPanelToggled(true);  // outside a refill: nothing
    EXPECT_FALSE(Active("Canvas/HUD/WaterFillingPanel"));
    ClickButton(ButtonType::Shot);
    ClickButton(ButtonType::WaterFillingPanelClose);
    EXPECT_TRUE(actions().bWaterFillingPanelClose);
    EXPECT_FALSE(Active("Canvas/HUD/WaterFillingPanel"));
    StepSeconds(0.5f);
    EXPECT_FALSE(Active("Canvas/HUD/WaterFillingPanel"));
    EXPECT_EQ(water()._state, WaterState::Filling);  // closing does not stop the refill
    StepSeconds(2.0f);
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_FALSE(actions().bWaterFillingPanelClose);
}

TEST_F(WaterTest, TheRewardedRefillFinishesAtOnceEvenWhenItCameEarly) {
    // During a refill: full at the next step, over 0.1 s later.
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 1}}));
    EmptyTheTank();
    StepSeconds(1.0f);
    level().WaterFillingRewardedAdActive = true;
    StepSeconds(0.1f);
    EXPECT_EQ(water()._waterCapacity, 500);
    EXPECT_EQ(water()._state, WaterState::Filling);
    StepSeconds(0.1f);
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_FALSE(level().WaterFillingRewardedAdActive);
    EXPECT_TRUE(shotButton().interactable);

    // A reward that arrives while no refill runs waits for the next one.
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 1}}));
    level().WaterFillingRewardedAdActive = true;
    StepSeconds(1.0f);
    EXPECT_TRUE(level().WaterFillingRewardedAdActive);
    EmptyTheTank();
    EXPECT_EQ(water()._waterCapacity, 500);
    StepSeconds(0.1f);
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_FALSE(level().WaterFillingRewardedAdActive);
}

TEST_F(WaterTest, TheTimerTextFollowsTheFrameRate) {
    // The 0.2 s countdown loses one frame time per 0.1 s step.
    struct Case {
        float dt;
        float interval;
    };
    for (const Case& c : {Case{1.0f / 60, 1.2f}, Case{1.0f / 30, 0.6f}}) {
        SCOPED_TRACE(testing::Message() << 1 / c.dt << " fps");
        SetFrameTime(c.dt);
        ASSERT_TRUE(LoadWater({{"_waterCapacity", 0}}));
        ClickButton(ButtonType::Shot);
        std::vector<float> writes;
        float cooldown = water()._timerCooldown;
        float t = 0;
        while (t < 5) {
            Step();
            t += c.dt;
            // A rewrite restarts the countdown (the text may happen to stay the same).
            if (water()._timerCooldown > cooldown) writes.push_back(t);
            cooldown = water()._timerCooldown;
        }
        ASSERT_GE(writes.size(), 3u);
        for (size_t i = 1; i < writes.size(); ++i) EXPECT_NEAR(writes[i] - writes[i - 1], c.interval, 0.11);
    }
}

TEST_F(WaterTest, ALaterRefillStartsWithTheCountdownThePreviousOneLeft) {
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 0}, {"_waterFillingDuration", 0.35}}));
    ClickButton(ButtonType::Shot);
    StepSeconds(1.0f);
    ASSERT_EQ(water()._state, WaterState::Idle);
    const float left = water()._timerCooldown;
    ASSERT_GT(left, 0);
    Get<ui::Text>("Canvas/HUD/WaterDurationText")->text = "unchanged";
    water()._waterCapacity = 0;
    ClickButton(ButtonType::Shot);
    ASSERT_EQ(water()._state, WaterState::Filling);
    EXPECT_EQ(TextOf("Canvas/HUD/WaterDurationText"), "unchanged");
}

TEST_F(WaterTest, WholeLitresRoundHalvesToEven) {
    ASSERT_TRUE(LoadWater());
    for (auto [litres, text] : {std::pair{12.5f, "12/500LT"}, std::pair{13.5f, "14/500LT"}, std::pair{0.4f, "0/500LT"},
                                std::pair{499.6f, "500/500LT"}}) {
        water()._waterCapacity = litres;
        water().OnWaterChanged();
        EXPECT_EQ(TextOf("Canvas/HUD/WaterBarText"), text);
    }
    water()._waterMaxCapacity = 250.5f;
    water().OnWaterChanged();
    EXPECT_EQ(TextOf("Canvas/HUD/WaterBarText"), "500/250.5LT");
}

TEST_F(WaterTest, TheMissionEndStopsEverythingButTheLock) {
    // During a refill: the button stays locked and the reward flag stays.
    ASSERT_TRUE(LoadWater({{"_waterCapacity", 1}}));
    EmptyTheTank();
    level().WaterFillingRewardedAdActive = true;
    level().PlayerVehicleDied = true;
    level().CheckMissionFailConditions();
    EXPECT_EQ(water()._state, WaterState::Idle);
    EXPECT_FALSE(water().IsFillRoutineRunning());
    EXPECT_FALSE(Active("Canvas/HUD/WaterFillingPanel"));
    EXPECT_FALSE(shotButton().interactable);
    EXPECT_TRUE(level().WaterFillingRewardedAdActive);
    const float contents = water()._waterCapacity;
    EXPECT_LT(contents, 500);

    // During a spray: the hit volume stays, everything else stops.
    ASSERT_TRUE(LoadWater());
    ClickButton(ButtonType::Shot);
    Step(3);
    level().PlayerVehicleDied = true;
    level().CheckMissionFailConditions();
    EXPECT_FALSE(actions().bShot);
    EXPECT_EQ(JetRate(), 0);
    EXPECT_FALSE(Active("Vehicle/Cannon/Sound"));
    EXPECT_TRUE(Active("Vehicle/Cannon/Barrel/Jet/Hit"));
    EXPECT_FALSE(water().IsShootRoutineRunning());
}

TEST_F(WaterTest, TheTurretFollowsTheCameraHorizontallyAndTheBarrelTheSlider) {
    ASSERT_TRUE(LoadWater());
    ui::Slider& slider = *Get<ui::Slider>("Canvas/HUD/NozzleSlider");
    EXPECT_EQ(slider.minValue(), -10);
    EXPECT_EQ(slider.maxValue(), 30);
    EXPECT_EQ(slider.value(), 5);

    GameObject& cam = *Obj("Vehicle/Cam0");
    GameObject& turret = *Obj("Vehicle/Cannon");
    GameObject& barrel = *Obj("Vehicle/Cannon/Barrel");
    // Camera behind-left of the turret and far above it: only the horizontal part counts.
    cam.transform().SetPosition(turret.transform().position() + Vector3{-4, 50, -4});
    StepSeconds(5.0f);
    const Vector3 f = turret.transform().forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(f.y, 0, 1e-4);

    // The turn is eased: one frame covers 2 x frame time of it.
    cam.transform().SetPosition(turret.transform().position() + Vector3{4, 0, -4});
    const Quaternion before = turret.transform().rotation();
    Step();
    const Quaternion target = math::LookRotation(Vector3{-1, 0, 1});
    const Quaternion expected = math::Lerp(before, target, 2.0f / 60);
    EXPECT_LT(math::Angle(turret.transform().rotation(), expected), 0.2f);

    // Straight above the turret there is no horizontal direction: it stays put.
    StepSeconds(5.0f);
    const Quaternion settled = turret.transform().rotation();
    cam.transform().SetPosition(turret.transform().position() + Vector3{0, 30, 0});
    StepSeconds(1.0f);
    EXPECT_LT(math::Angle(turret.transform().rotation(), settled), 0.01f);

    slider.SetValue(20);
    Step();
    EXPECT_NEAR(barrel.transform().eulerAngles().x, 20, 1e-2);
    EXPECT_NEAR(barrel.transform().eulerAngles().y, turret.transform().eulerAngles().y, 1e-2);
}

}  // namespace
}  // namespace cordon::game::test
