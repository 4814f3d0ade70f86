// The vehicle's health and armour under fire contact and molotov hits, the
// burn, the warnings, the HUD bars and the vehicle's death.

#include "platform/physics/Collider.h"
#include "tests/game/vehicle/a_VehicleFixture.h"

namespace cordon::game::test {
namespace {

using WarningType = EnumTypes::WarningType;

json FireObject(const std::string& name, Vector3 at) {
    json o = Tagged(Obj(name, json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "Fire");
    o["transform"] = {{"position", {at.x, at.y, at.z}}};
    return o;
}

class DamageTest : public VehicleFixture {
protected:
    // Defaults: fire takes 2 armour or 1 health a step; 3 molotovs set a
    // burn of 10 s; the look-up after a burn reaches no fire.
    bool LoadDamage(json fields = json::object()) {
        VehicleSetup s;
        s.damage = Merged({{"_fireRecheckRadius", 0.1}}, fields);
        s.mission.extraObjects = json::array(
            {FireObject("Fire1", {1, 0, 0}), FireObject("Fire2", {-1, 0, 0}), FireObject("FarFire", {100, 0, 0}),
             Tagged(game::test::Obj("Molotov", json::array({Comp("SphereCollider")})), "Molotov")});
        return LoadVehicleMission(s);
    }
    PlayerVehicleDamageReceiverManager& d() { return damage(); }
    float health() { return d()._health; }
    float armor() { return d()._armor; }
    void Enter(std::string_view path) { d().OnTriggerEnter(*Obj(path)->GetComponent<Collider>()); }
    void Leave(std::string_view path) { d().OnTriggerExit(*Obj(path)->GetComponent<Collider>()); }
    void Molotov(int hits = 1) {
        for (int i = 0; i < hits; ++i) Enter("Molotov");
    }
    void Steps(int n) { Step(6 * n); }  // damage steps of 0.1 s at 60 frames a second
    bool Flames() { return Active("Vehicle/Damage/Flame0") && Active("Vehicle/Damage/Flame1"); }
};

TEST_F(DamageTest, FireTakesArmourFirstAndTwoFiresTakeNoMoreThanOne) {
    ASSERT_TRUE(LoadDamage());
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"), "100/100");
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleArmorText"), "100/100");

    Enter("Fire1");
    EXPECT_EQ(Warning(), WarningType::VehicleFireContact);
    EXPECT_TRUE(Active("Canvas/HUD/WarningPanel"));
    Steps(1);
    EXPECT_FLOAT_EQ(armor(), 98);
    EXPECT_FLOAT_EQ(health(), 100);
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleArmorText"), "98/100");
    EXPECT_NEAR(Fill("Canvas/HUD/VehicleArmorBar"), 0.98f, 1e-5);

    Enter("Fire2");
    Enter("Fire1");  // already in it
    EXPECT_EQ(d().ActiveFireCount(), 2u);
    Steps(1);
    EXPECT_FLOAT_EQ(armor(), 96);

    Leave("Fire1");
    EXPECT_EQ(d().CurrentWarning(), WarningType::VehicleFireContact);
    Leave("Fire2");
    EXPECT_EQ(d().CurrentWarning(), std::nullopt);
    Steps(2);
    EXPECT_FLOAT_EQ(armor(), 96);
}

TEST_F(DamageTest, WhatTheArmourCannotTakeComesOffTheHealth) {
    ASSERT_TRUE(LoadDamage({{"_armor", 5}, {"_fireArmorDamageRate", 1.25}}));  // 8 armour a step
    Enter("Fire1");
    Steps(1);
    EXPECT_FLOAT_EQ(armor(), 0);
    EXPECT_FLOAT_EQ(health(), 97);
    EXPECT_EQ(Warning(), WarningType::VehicleArmorValue0);
    Steps(1);
    EXPECT_FLOAT_EQ(health(), 96);  // then the health rate: 1 a step
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"), "96/100");
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleArmorText"), "0/100");

    // A fire entered with the armour gone warns of the armour.
    Leave("Fire1");
    Enter("Fire2");
    EXPECT_EQ(d().CurrentWarning(), WarningType::VehicleArmorValue0);
}

TEST_F(DamageTest, EveryThirdMolotovSetsTheArmouredVehicleBurning) {
    ASSERT_TRUE(LoadDamage());
    Molotov(2);
    EXPECT_EQ(d()._molotovHitCounter, 2);
    EXPECT_FALSE(d()._vehiclExtinguishing);
    EXPECT_FALSE(Active("Vehicle/Damage/Flame0"));
    EXPECT_EQ(Warning(), WarningType::None);

    Molotov();
    EXPECT_TRUE(d()._vehiclExtinguishing);
    EXPECT_EQ(d()._molotovHitCounter, 0);
    EXPECT_TRUE(Flames());
    EXPECT_EQ(Warning(), WarningType::VehicleMolotovContact);
    EXPECT_FLOAT_EQ(d()._vehiclExtinguishingRateMax, 10);

    Molotov(3);  // not counted while burning
    EXPECT_EQ(d()._molotovHitCounter, 0);
    // A burn of 30 lasts 10 s and takes a third of 100 points.
    Steps(99);
    EXPECT_TRUE(d()._vehiclExtinguishing);
    Steps(1);
    EXPECT_FALSE(d()._vehiclExtinguishing);
    EXPECT_FALSE(Active("Vehicle/Damage/Flame0"));
    EXPECT_NEAR(armor(), 100 - 100.0f / 3, 0.4f);
    EXPECT_FLOAT_EQ(health(), 100);
    EXPECT_FLOAT_EQ(d()._vehiclExtinguishingRate, 10);
    Steps(5);
    EXPECT_NEAR(armor(), 100 - 100.0f / 3, 0.4f);
}

TEST_F(DamageTest, AMolotovIntoTheFireTheVehicleStandsInDoesNothing) {
    ASSERT_TRUE(LoadDamage({{"_armor", 0}}));
    Enter("Fire1");
    Molotov(3);
    EXPECT_EQ(d()._molotovHitCounter, 0);
    EXPECT_FLOAT_EQ(health(), 100);
}

TEST_F(DamageTest, WithoutArmourEachMolotovTakesHealthEvenWhileBurning) {
    // 1 armour and a burn of 1 s at 33.3 points a second: the first burn step
    // takes the armour and 2.33 health.
    ASSERT_TRUE(LoadDamage({{"_armor", 1}, {"_molotovHitCounterMax", 1}, {"_molotovArmorDamageRate", 3}}));
    Molotov();
    ASSERT_TRUE(d()._vehiclExtinguishing);
    Steps(1);
    EXPECT_FLOAT_EQ(armor(), 0);
    EXPECT_NEAR(health(), 100 - 7.0f / 3, 1e-3);
    Molotov();
    EXPECT_NEAR(health(), 90 - 7.0f / 3, 1e-3);
    EXPECT_TRUE(d()._vehiclExtinguishing);
    Steps(20);
    Molotov();
    EXPECT_FALSE(d()._vehiclExtinguishing);  // no new burn without armour
    const float now = health();
    Steps(1);
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"),
              std::to_string(static_cast<int>(math::RoundHalfEven(now))) + "/100");
}

TEST_F(DamageTest, AFireEnteredDuringABurnIsFoundWhenTheBurnEnds) {
    ASSERT_TRUE(LoadDamage({{"_molotovHitCounterMax", 1}, {"_molotovArmorDamageRate", 3}, {"_fireRecheckRadius", 5}}));
    Molotov();  // a burn of 1 s
    Enter("Fire1");
    EXPECT_EQ(d().ActiveFireCount(), 0u);
    Steps(10);
    EXPECT_FALSE(d()._vehiclExtinguishing);
    // The look-up finds the fire the vehicle stands in, not Fire2, which is
    // inside the radius but never touched the trigger (it would stay a
    // contact for good, with no exit to take it off).
    EXPECT_EQ(d().ActiveFireCount(), 1u);
    EXPECT_EQ(Warning(), WarningType::VehicleFireContact);
    const float before = armor();
    Steps(1);
    EXPECT_FLOAT_EQ(armor(), before - 2);
}

TEST_F(DamageTest, AFireLeftDuringABurnIsNotFoundWhenTheBurnEnds) {
    ASSERT_TRUE(LoadDamage({{"_molotovHitCounterMax", 1}, {"_molotovArmorDamageRate", 3}, {"_fireRecheckRadius", 5}}));
    Molotov();
    Enter("Fire1");
    Leave("Fire1");
    Steps(10);
    EXPECT_FALSE(d()._vehiclExtinguishing);
    EXPECT_EQ(d().ActiveFireCount(), 0u);
    const float before = armor();
    Steps(5);
    EXPECT_FLOAT_EQ(armor(), before) << "a fire nearby does no harm";
}

TEST_F(DamageTest, APutOutFireIsDroppedWithoutAnExit) {
    ASSERT_TRUE(LoadDamage());
    Enter("Fire1");
    Steps(1);
    world().Destroy(Obj("Fire1"));
    Steps(2);
    EXPECT_EQ(d().ActiveFireCount(), 0u);
    const float left = armor();
    Steps(3);
    EXPECT_FLOAT_EQ(armor(), left);
}

TEST_F(DamageTest, WholePointsRoundHalvesToEvenAndTheBarKeepsTheFraction) {
    for (auto [value, text] : {std::pair{0.5f, "0/100"}, std::pair{1.5f, "2/100"}, std::pair{2.5f, "2/100"}}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(LoadDamage({{"_health", value}, {"_armor", value}}));
        EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"), text);
        EXPECT_EQ(TextOf("Canvas/HUD/VehicleArmorText"), text);
        EXPECT_NEAR(Fill("Canvas/HUD/VehicleHealthBar"), value / 100, 1e-6);
    }
}

TEST_F(DamageTest, TheVehiclesDeathFailsTheMissionOnce) {
    ASSERT_TRUE(LoadDamage({{"_health", 1.5}, {"_armor", 0}}));
    int ends = 0;
    level().OnMissionEnd.Add([&] { ++ends; });
    Enter("Fire1");
    Steps(1);
    EXPECT_FALSE(level().PlayerVehicleDied);
    Steps(1);
    EXPECT_FLOAT_EQ(health(), 0);
    EXPECT_TRUE(level().PlayerVehicleDied);
    EXPECT_TRUE(level().MissionFaied());
    EXPECT_TRUE(Active("Canvas/VehicleDied"));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"), "0/100");

    // Failing stops time; with time running again the step has ended.
    world().time().SetTimeScale(1);
    Steps(3);
    EXPECT_FALSE(d().IsDamageRoutineRunning());
    EXPECT_EQ(ends, 1);
    Get<ui::Text>("Canvas/HUD/VehicleHealthText")->text = "kept";
    Molotov();
    Steps(2);
    EXPECT_EQ(TextOf("Canvas/HUD/VehicleHealthText"), "kept");
}

}  // namespace
}  // namespace cordon::game::test
