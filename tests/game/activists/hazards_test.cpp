// Cuffing, hand-in and death triggers; fires; barricade zones.

#include "platform/audio/AudioSource.h"
#include "tests/game/activists/ActivistsFixture.h"

namespace cordon::game::test {
namespace {

// The scene gives each test tagged bodies to pass to the trigger handlers. Most tests call
// OnTriggerEnter themselves with a collider looked up by name, so positions and overlaps do not
// matter and each contact happens exactly when the test says. Tests that move a volume and then
// run FixedSteps get their contacts from the physics world instead.
class HazardsTest : public ActivistsFixture {
protected:
    // The tag tells the handlers what touched them, so the names serve only for lookup. The
    // officer is a solid capsule; the other boxes are triggers.
    json Bodies() {
        return json::array(
            {Tagged(Node("Cop", json::array({Comp("CapsuleCollider")})), "RPMalePlayer"),
             Tagged(Node("Jet", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "rcv_WaterContact"),
             Tagged(Node("Cloud", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "Gas"),
             Tagged(Node("Aim", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "rcv_WaterContactOutline"),
             Node("HandIn",
                  json::array({Comp("BoxCollider", {{"isTrigger", true}}), Comp("PlayerDetentionManagerV2")}))});
    }
    json With(json extra) {
        json all = Bodies();
        for (auto& e : extra) all.push_back(e);
        return all;
    }
    // Calls the handler directly, so the activist need not stand in the hand-in box and a refused
    // hand-in can be repeated at once.
    void HandIn(const std::string& activist) {
        Get<PlayerDetentionManagerV2>("HandIn")->OnTriggerEnter(collider(activist));
    }
};

TEST_F(HazardsTest, TheOfficerCuffsOneSurrenderedActivistAtATime) {
    ActivistSpec a, b;
    b.name = "Other";
    ASSERT_TRUE(LoadWith(With({ActivistJson(a), ActivistJson(b)})));
    auto* cuffA = Get<ActivistDetentionManagerV2>("Activist/DetentionTrigger");
    cuffA->OnTriggerEnter(collider("Cop"));  // not surrendered yet
    EXPECT_FALSE(ai().DetentionActive);
    // Both surrender before anyone is cuffed, so the later refusal of the second cannot come from
    // a missing surrender.
    ai().SurrenderActive = true;
    ai("Other").SurrenderActive = true;
    cuffA->OnTriggerEnter(collider("Jet"));  // not the officer
    EXPECT_FALSE(ai().DetentionActive);
    cuffA->OnTriggerEnter(collider("Cop"));
    EXPECT_TRUE(ai().DetentionActive);
    EXPECT_TRUE(level().HasDetainedPerson());
    EXPECT_TRUE(Get<AudioSource>("Activist/CuffetSound")->isPlaying());

    // The second activist meets every condition the first did, except that the level already has a
    // detained person.
    Get<ActivistDetentionManagerV2>("Other/DetentionTrigger")->OnTriggerEnter(collider("Cop"));
    EXPECT_FALSE(ai("Other").DetentionActive);
}

// A surrendered activist that is killed can no longer be cuffed: death
// closes its detention trigger, and the trigger refuses the dead anyway.
TEST_F(HazardsTest, TheDeadAreNeverCuffed) {
    ActivistSpec a;
    ASSERT_TRUE(LoadWith(With({ActivistJson(a), Volume("Bumper", "rcv_ActivistDeath", {0, 0, 30})})));
    ai().SurrenderActive = true;
    // The step lets the surrender open the detention trigger. Seeing it active first gives the
    // closed state after the death its meaning.
    FixedSteps(1);
    ASSERT_TRUE(Active("Activist/DetentionTrigger"));
    Get<ActivistDeathManagerV2>("Activist/DeathTrigger")->OnTriggerEnter(collider("Bumper"));
    EXPECT_TRUE(ai().DeathActive);
    EXPECT_FALSE(Active("Activist/DetentionTrigger"));
    // Further steps run the activist's own update again, which must not reopen the trigger.
    FixedSteps(2);
    EXPECT_FALSE(Active("Activist/DetentionTrigger"));
    // A direct call runs the handler even though its object is inactive, so this checks the
    // handler's own refusal and not just the closed trigger.
    Get<ActivistDetentionManagerV2>("Activist/DetentionTrigger")->OnTriggerEnter(collider("Cop"));
    EXPECT_FALSE(ai().DetentionActive);
    EXPECT_FALSE(level().HasDetainedPerson());
}

TEST_F(HazardsTest, HandingInCountsTheCarriedActivistAndRemovesIt) {
    ActivistSpec a, b;
    b.name = "Free";
    ASSERT_TRUE(LoadWith(With({ActivistJson(a), ActivistJson(b)})));
    HandIn("Activist");  // nobody carried: ignored
    // Removal shows only after a step, so the activist is looked up after one; checked earlier, it
    // would be found even if it had wrongly been handed in.
    Step();
    EXPECT_EQ(level().CurrentActivistDetention(), 0);
    ASSERT_NE(world().Find("Activist"), nullptr);

    ai().SurrenderActive = true;
    Get<ActivistDetentionManagerV2>("Activist/DetentionTrigger")->OnTriggerEnter(collider("Cop"));
    HandIn("Activist");  // still being cuffed (1 s): not yet
    Step();
    EXPECT_EQ(level().CurrentActivistDetention(), 0);
    EXPECT_TRUE(level().HasDetainedPerson());
    // Passes the one second of cuffing, so from here a refusal can only be about who is handed in.
    StepSeconds(1.2f);
    HandIn("Free");  // a free activist running in is not a detainee
    Step();
    EXPECT_EQ(level().CurrentActivistDetention(), 0);
    EXPECT_TRUE(level().HasDetainedPerson());
    EXPECT_NE(world().Find("Free"), nullptr);

    // The count and the carried state change within the call itself, while the object is gone only
    // after the next step.
    HandIn("Activist");
    EXPECT_FALSE(level().HasDetainedPerson());
    EXPECT_EQ(level().CurrentActivistDetention(), 1);
    Step();
    EXPECT_EQ(world().Find("Activist"), nullptr);
}

TEST_F(HazardsTest, AKillVolumeKillsOnceThroughThePhysicsWorld) {
    ActivistSpec a;
    a.position = {0, 0, 10};
    ASSERT_TRUE(LoadWith(With({ActivistJson(a), Volume("Bumper", "rcv_ActivistDeath", {0, 0, 30})})));
    // The volume starts 20 m away from the activist, and these steps let physics see the two
    // apart. Moving it onto the activist then produces a real enter contact.
    FixedSteps(2);
    Obj("Bumper")->transform().SetPosition({0, 0.5f, 10});
    FixedSteps(2);
    EXPECT_TRUE(ai().DeathActive);
    // The volume switches itself off after the kill, so it cannot strike a second time.
    EXPECT_FALSE(Active("Bumper"));
    EXPECT_TRUE(Get<AudioSource>("Activist/DeathSound")->isPlaying());
    EXPECT_TRUE(Get<AudioSource>("Activist/Slogan")->isPlaying());
    StepSeconds(8.2f);
    EXPECT_TRUE(level().MissionFaied());
}

TEST_F(HazardsTest, WaterThroughPhysicsSurrendersAnActivist) {
    ActivistSpec a;
    a.meter = {{"_waterDeterredDuration", 1}};
    ASSERT_TRUE(LoadWith({ActivistJson(a), Volume("Stream", "rcv_WaterContact", {0, 1, 10}, {2, 2, 2})}));
    // The stream counts as water only while the shot is held, so the flag has to be set before the
    // steps run.
    actions().bShot = true;
    // Sixty fixed steps of 0.02 s are 1.2 s, a little beyond the deterred duration of 1 set above.
    FixedSteps(60);
    EXPECT_TRUE(ai().SurrenderActive);
    EXPECT_EQ(level().CurrentActivist(), 1);
}

// Contacts go to the handler on the fire's Extinguisher child. A contact lasts until Exit is
// called or the fire drops it by itself, so a single Enter is enough for many steps.
class FireTest : public HazardsTest {
protected:
    // Looks the fire up anew on each call, so it stays right after a test loads its scene again.
    // The named fire must exist, since the result is dereferenced unchecked.
    FireExtinguishingManagerV2& fire(const std::string& n = "Fire") {
        return *Get<FireExtinguishingManagerV2>(n + "/Extinguisher");
    }
    void Enter(const char* path) { fire().OnTriggerEnter(collider(path)); }
    void Exit(const char* path) { fire().OnTriggerExit(collider(path)); }
};

TEST_F(FireTest, ContactPutsTheFireOutOnceAtTheVehicleRate) {
    for (bool gas : {false, true}) {
        SCOPED_TRACE(gas ? "gas vehicle" : "water vehicle");
        // Stored before the scene loads, so the fire finds the choice whenever it reads it.
        prefs().SetInt("SelectedVehicleIndex", gas ? 1 : 0);
        ASSERT_TRUE(LoadWith(With({FireJson("Fire", {0, 0, 10})})));
        // The gas cloud touches in both rounds, which shows that the rate comes from the chosen
        // vehicle and not from the kind of contact.
        Enter("Cloud");
        // A full fire has 100 points. The water vehicle takes 0.4 a step, so 249 steps leave 0.4;
        // the gas vehicle takes 1 a step, so 99 steps leave 1. One more step ends either.
        FixedSteps(gas ? 99 : 249);  // 2 s and 5 s
        EXPECT_GT(fire()._fireMaxHealth, 0);
        EXPECT_EQ(level().CurrentFire(), 0);
        FixedSteps(1);
        EXPECT_TRUE(fire()._fireDestroyed);
        EXPECT_EQ(level().CurrentFire(), 1);
        // The cloud still touches during this second, yet the fire must not be counted again.
        FixedSteps(50);
        EXPECT_EQ(level().CurrentFire(), 1);
        EXPECT_EQ(world().Find("Fire/Flames"), nullptr);
        // Only the flames are destroyed; the extinguisher object stays in the scene with its bar
        // hidden.
        EXPECT_NE(world().Find("Fire/Extinguisher"), nullptr);
        EXPECT_FALSE(Active("Fire/Extinguisher/Bar"));
        EXPECT_FALSE(Active("Fire/Extinguisher/Bar/GasIcon"));
    }
}

TEST_F(FireTest, ALoweredFireGrowsBackToFull) {
    ASSERT_TRUE(LoadWith(With({FireJson("Fire", {0, 0, 10})})));
    // Lowered by hand with nothing touching, so growth is the only thing changing the value.
    fire()._fireMaxHealth = 40;
    FixedSteps(250);  // 5 s at 10 points a second
    EXPECT_NEAR(fire()._fireMaxHealth, 90, 0.01);
    // Two more seconds would add 20 and reach 110, so the exact 100 shows the cap.
    FixedSteps(100);
    EXPECT_EQ(fire()._fireMaxHealth, 100);
}

TEST_F(FireTest, WaterIsForgottenAfterAFrameWithoutSprayingAndAGoneCloudAfterItsFrame) {
    ASSERT_TRUE(LoadWith(With({FireJson("Fire", {0, 0, 10})})));
    actions().bShot = true;
    Enter("Jet");
    Step();
    EXPECT_EQ(fire()._activeWaterAreas.size(), 1u);
    // No exit is reported here: letting go of the shot alone must clear the water.
    actions().bShot = false;
    Step();
    EXPECT_TRUE(fire()._activeWaterAreas.empty());

    Enter("Cloud");
    // A destroyed cloud sends no exit in this test either, so the fire itself has to notice that
    // it is gone.
    world().Destroy(Obj("Cloud"));
    Step();
    Step();
    EXPECT_TRUE(fire()._activeGasBombs.empty());
}

TEST_F(FireTest, TheBarShowsTheCurrentValueWhenGasOrTheAimVolumeTouches) {
    ASSERT_TRUE(LoadWith(With({FireJson("Fire", {0, 0, 10})})));
    actions().bShot = true;
    Enter("Jet");
    FixedSteps(100);  // 40 points off, bar still hidden: water alone does not show it
    EXPECT_FALSE(Active("Fire/Extinguisher/Bar"));
    Exit("Jet");
    // Stops regrowth, so the value stays at 60 while the bar is read.
    fire()._increaseRate = 0;
    Enter("Aim");
    Step();
    EXPECT_TRUE(Active("Fire/Extinguisher/Bar"));
    EXPECT_EQ(TextOf("Fire/Extinguisher/Bar/ValueText"), "60");
    EXPECT_TRUE(Active("Fire/Extinguisher/Bar/WaterIcon"));
    Exit("Aim");
    Step();
    EXPECT_FALSE(Active("Fire/Extinguisher/Bar"));
    // The icon follows what touches: water for the aim volume, gas for the cloud, with no change
    // of vehicle in between.
    Enter("Cloud");
    Step();
    EXPECT_TRUE(Active("Fire/Extinguisher/Bar"));
    EXPECT_TRUE(Active("Fire/Extinguisher/Bar/GasIcon"));
}

TEST_F(FireTest, ZonesShareOneBarricadeCountThatNeverGoesBelowZero) {
    json zone = Node(
        "ZoneA", json::array({Comp("BoxCollider", {{"isTrigger", true}}), Comp("ActivistBarricadeContactManager")}));
    json zoneB = zone;
    zoneB["name"] = "ZoneB";
    ASSERT_TRUE(LoadWith(
        With({zone, zoneB, Tagged(Node("Barricade", json::array({Comp("BoxCollider")})), "activist_Barricade")})));
    auto* a = Get<ActivistBarricadeContactManager>("ZoneA");
    auto* b = Get<ActivistBarricadeContactManager>("ZoneB");
    // An exit with no enter before it would take the count to -1; it has to stay at 0.
    a->OnTriggerExit(collider("Barricade"));
    EXPECT_EQ(level().CurrentActivistBarricade(), 0);
    a->OnTriggerEnter(collider("Cop"));  // untagged for zones
    EXPECT_EQ(level().CurrentActivistBarricade(), 0);
    a->OnTriggerEnter(collider("Barricade"));
    EXPECT_EQ(level().CurrentActivistBarricade(), 1);
    // Leaving one zone and entering the other goes 1, 0, 1. The count lives in the level, so it
    // does not matter which zone reports.
    a->OnTriggerExit(collider("Barricade"));
    b->OnTriggerEnter(collider("Barricade"));
    EXPECT_EQ(level().CurrentActivistBarricade(), 1);
}

TEST_F(FireTest, ABarricadeLyingInAZoneAtStartCountsOnTheFirstStep) {
    json zone = At(Node("Zone", json::array({Comp("BoxCollider", {{"isTrigger", true}, {"size", {4, 2, 4}}}),
                                             Comp("ActivistBarricadeContactManager")})),
                   {0, 0, 20});
    // Without gravity the barricade stays where it is placed, so only the move below takes it out
    // of the zone.
    json barricade =
        At(Tagged(Node("Barricade", json::array({Comp("Rigidbody", {{"useGravity", false}}), Comp("BoxCollider")})),
                  "activist_Barricade"),
           {0, 0, 20});
    ASSERT_TRUE(LoadWith({zone, barricade}));
    // The two overlap from the start and nothing moves in, so the enter has to come from the first
    // contact physics finds.
    FixedSteps(2);
    EXPECT_EQ(level().CurrentActivistBarricade(), 1);
    // The zone is 4 m deep around z 20, so z 40 is well outside and the exit lowers the count.
    Obj("Barricade")->transform().SetPosition({0, 0, 40});
    FixedSteps(2);
    EXPECT_EQ(level().CurrentActivistBarricade(), 0);
}

}  // namespace
}  // namespace cordon::game::test
