// The officer's meters under fire, gas and thrown objects, with armour and
// gas mask first; his death and the mission failure it reports 4 s later.
// Frames of 0.1 s here, so every frame runs exactly one damage tick.

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "tests/game/vehicle/b_OfficerFixture.h"

namespace cordon::game::test {
namespace {

class OfficerDamageTest : public OfficerFixture {
protected:
    bool Load(json damage = json::object()) {
        SetFrameTime(0.1f);
        return LoadOfficerMission({.damage = std::move(damage)});
    }
    std::string TextOf(const char* name) { return Get<ui::Text>(std::string("Canvas/HUD/") + name)->text; }
    float FillOf(const char* name) { return Get<ui::Image>(std::string("Canvas/HUD/") + name)->fillAmount(); }
};

TEST_F(OfficerDamageTest, TheHudShowsTheMetersOneFrameAfterEnabling) {
    ASSERT_TRUE(Load({{"_health", 72.5}, {"_armor", 73.5}, {"_gasMask", 0}}));
    // Halves go to the even neighbour.
    EXPECT_EQ(TextOf("HealthText"), "72/100");
    EXPECT_EQ(TextOf("ArmorText"), "74/100");
    EXPECT_EQ(TextOf("GasMaskText"), "0/100");
    EXPECT_FLOAT_EQ(FillOf("HealthBar"), 0.725f);
    EXPECT_FLOAT_EQ(FillOf("GasMaskBar"), 0);
}

TEST_F(OfficerDamageTest, FireEmptiesTheArmourFirstAndNeverCarriesTheRestOver) {
    ASSERT_TRUE(Load({{"_armor", 5}, {"_armorDamageRate", 1}}));  // 100 points a second
    Enter("FireThing");
    Enter("Fire2");  // any number of fires counts as one
    Step();
    EXPECT_EQ(officer()._armor, 0);
    EXPECT_EQ(officer()._health, 100);
    EXPECT_EQ(TextOf("ArmorText"), "0/100");
    EXPECT_EQ(FillOf("ArmorBar"), 0);
    Step();
    EXPECT_FLOAT_EQ(officer()._health, 99);  // 10 s for 100 points: 1 a tick
    EXPECT_EQ(TextOf("HealthText"), "99/100");

    Leave("FireThing");
    Step();
    EXPECT_FLOAT_EQ(officer()._health, 98);  // the other fire still burns
    Leave("Fire2");
    Step(3);
    EXPECT_FLOAT_EQ(officer()._health, 98);
}

TEST_F(OfficerDamageTest, GasWearsTheGasMaskThenTheHealthAlongsideFire) {
    ASSERT_TRUE(Load({{"_gasMask", 5}, {"_armor", 0}}));
    Enter("GasThing");
    Step();
    EXPECT_FLOAT_EQ(officer()._gasMask, 2.5f);  // 4 s for 100 points
    Step();
    EXPECT_EQ(officer()._gasMask, 0);
    EXPECT_EQ(officer()._health, 100);
    Enter("FireThing");
    Step();
    EXPECT_FLOAT_EQ(officer()._health, 100 - 0.5f - 1);  // gas 20 s, fire 10 s for 100 points
    EXPECT_EQ(TextOf("HealthText"), "98/100");
}

TEST_F(OfficerDamageTest, ThrownObjectsHitTheArmourWhileItLastsThenTheHealth) {
    struct Case {
        const char* thing;
        float armorHit, healthHit;
    };
    for (const Case& c : {Case{"StoneThing", 20, 10}, Case{"FireworkThing", 25, 15}, Case{"MolotovThing", 40, 30}}) {
        SCOPED_TRACE(c.thing);
        ASSERT_TRUE(Load({{"_armor", 1.5f * c.armorHit}}));
        Enter(c.thing);
        EXPECT_FLOAT_EQ(officer()._armor, 0.5f * c.armorHit);
        EXPECT_EQ(officer()._health, 100);
        Enter(c.thing);  // bounced back in: a new hit, never more than the armour left
        EXPECT_EQ(officer()._armor, 0);
        EXPECT_EQ(officer()._health, 100);
        EXPECT_EQ(TextOf("ArmorText"), "0/100");
        Enter(c.thing);
        EXPECT_FLOAT_EQ(officer()._health, 100 - c.healthHit);
        Step(5);  // a hit is not a contact: nothing more drains
        EXPECT_FLOAT_EQ(officer()._health, 100 - c.healthHit);
    }
}

TEST_F(OfficerDamageTest, AHitThatChangesNothingRefreshesNothing) {
    ASSERT_TRUE(Load({{"_stoneArmorDamage", 0}}));
    officer()._health = 50;  // not shown yet: a refresh would show it
    Enter("StoneThing");
    EXPECT_EQ(officer()._armor, 100);
    EXPECT_EQ(TextOf("HealthText"), "100/100");
}

TEST_F(OfficerDamageTest, ADestroyedFireSendsNoLeaveAndHurtsOnceMoreBeforeItIsDropped) {
    ASSERT_TRUE(Load());
    Enter("FireThing");
    world().Destroy(Obj("FireThing"));
    Step();  // destroyed at the end of this frame
    EXPECT_FLOAT_EQ(officer()._armor, 98);
    EXPECT_EQ(officer().ActiveFireCount(), 1u);
    Step();  // the first tick after its destruction still counts it, then drops it
    EXPECT_FLOAT_EQ(officer()._armor, 96);
    EXPECT_EQ(officer().ActiveFireCount(), 0u);
    Step(3);
    EXPECT_FLOAT_EQ(officer()._armor, 96);
}

TEST_F(OfficerDamageTest, DeathHidesTheControlsLocksHimAndFailsTheMissionFourSecondsLater) {
    ASSERT_TRUE(Load({{"_health", 25}, {"_armor", 0}}));
    level().SetVehicleDoorContact(true);
    Enter("StoneThing");
    EXPECT_FALSE(officer()._diedSoundPlay);
    // Several hits in one frame: 15 then 10 lands on exactly 0; the death runs once.
    Enter("FireworkThing");
    Enter("StoneThing");
    Enter("MolotovThing");
    EXPECT_EQ(officer()._health, 0);
    EXPECT_TRUE(officer()._diedSoundPlay);
    EXPECT_EQ(world().System<AudioSystem>().CountPlays("died"), 1u);

    EXPECT_TRUE(Get<Animator>("PlayerCharacter")->GetBool("bDied"));
    EXPECT_TRUE(Get<Rigidbody>("PlayerCharacter")->isKinematic);
    EXPECT_FALSE(Active("Canvas/HUD/PlayerCharacterControl"));
    EXPECT_FALSE(Active("Canvas/HUD/PauseButton"));
    EXPECT_TRUE(Active("Canvas/HUD/TouchField"));
    EXPECT_FALSE(field().enabled());
    EXPECT_FALSE(level().VehicleDoorContact());
    EXPECT_TRUE(level().HasDetainedPerson());
    EXPECT_FALSE(control().canMove);

    // Dead: fire and hits do nothing any more.
    Enter("FireThing");
    Enter("StoneThing");
    EXPECT_EQ(officer().ActiveFireCount(), 0u);

    StepSeconds(3.8f);
    EXPECT_FALSE(level().PlayerCharacterDied);
    EXPECT_FALSE(level().MissionFaied());
    StepSeconds(0.3f);
    EXPECT_TRUE(level().PlayerCharacterDied);
    EXPECT_TRUE(level().MissionFaied());
    EXPECT_EQ(world().System<AudioSystem>().CountPlays("died"), 1u);
}

TEST_F(OfficerDamageTest, WhilePausedNoTickRunsAndTheDeathReportWaits) {
    ASSERT_TRUE(Load({{"_health", 1}, {"_armor", 0}}));
    Enter("FireThing");
    world().time().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_EQ(officer()._health, 1);
    world().time().SetTimeScale(1);
    Step();
    ASSERT_TRUE(officer()._diedSoundPlay);
    world().time().SetTimeScale(0);
    StepSeconds(10);
    EXPECT_FALSE(level().PlayerCharacterDied);
    world().time().SetTimeScale(1);
    StepSeconds(4.1f);
    EXPECT_TRUE(level().PlayerCharacterDied);
}

TEST_F(OfficerDamageTest, BoardingStopsTheDamageAndLeavingStartsAgainWithNoContacts) {
    ASSERT_TRUE(Load());
    Enter("FireThing");
    Step();
    ASSERT_FLOAT_EQ(officer()._armor, 98);
    Obj("PlayerCharacter")->SetActive(false);  // aboard: no ticks
    Step(5);
    EXPECT_FLOAT_EQ(officer()._armor, 98);

    Get<ui::Text>("Canvas/HUD/ArmorText")->text = "stale";
    officer()._armor = 50;
    Obj("PlayerCharacter")->SetActive(true);  // back on foot, still inside the fire's volume
    EXPECT_EQ(officer().ActiveFireCount(), 0u);
    EXPECT_EQ(TextOf("ArmorText"), "stale");
    Step();  // the forced refresh, one frame later
    EXPECT_EQ(TextOf("ArmorText"), "50/100");
    Step(3);
    EXPECT_EQ(officer()._armor, 50);  // the volume must report a new enter first
    Enter("FireThing");
    Step();
    EXPECT_FLOAT_EQ(officer()._armor, 48);
}

}  // namespace
}  // namespace cordon::game::test
