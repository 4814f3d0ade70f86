// The deterrence meter under water and gas, surrender, the bar and the
// cuffing time.

#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "platform/physics/Collider.h"
#include "tests/game/activists/ActivistsFixture.h"

namespace cordon::game::test {
namespace {

// The volumes are given no position and so stay clear of the activist at z = 10. Contacts come
// from Enter and Exit, except once a cuffed activist is carried elsewhere.
class DeterrenceTest : public ActivistsFixture {
protected:
    bool LoadActivist(json meterFields = json::object(), bool gasVehicle = false) {
        // The preference has to be in place before the mission loads. It is written for the gas
        // vehicle alone and not put back here, so a test that loads both kinds does the water
        // vehicle first.
        if (gasVehicle) prefs().SetInt("SelectedVehicleIndex", 1);
        ActivistSpec s;
        // An argument of {} arrives as a null value, which cannot be merged into the defaults, so
        // it becomes an empty object.
        s.meter = meterFields.is_null() ? json::object() : std::move(meterFields);
        return LoadWith(
            {ActivistJson(s),
             Tagged(Node("Jet", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "rcv_WaterContact"),
             Tagged(Node("Cloud", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "Gas"),
             Tagged(Node("Cloud2", json::array({Comp("BoxCollider", {{"isTrigger", true}})})), "Gas"),
             Tagged(Node("Aim", json::array({Comp("BoxCollider", {{"isTrigger", true}})})),
                    "rcv_WaterContactOutline")});
    }
    // Calls the meter's handler directly, so a contact lasts until Exit or until the meter drops
    // it, wherever the volume stands.
    void Enter(const char* path) { meter().OnTriggerEnter(collider(path)); }
    void Exit(const char* path) { meter().OnTriggerExit(collider(path)); }
    float value() { return meter()._activistMaxDeterred; }
    std::string shown() { return TextOf("Activist/Meter/Bar/ValueText"); }
};

TEST_F(DeterrenceTest, RatesFollowTheVehicleKindAndApplyToWaterAndGasAlike) {
    struct Case {
        const char* name;
        bool gasVehicle;
        const char* contact;
        float drop;  // over 1 s
    };
    // Water durations 4 s down / 8 s up; gas durations 2 s down / 16 s up.
    const Case cases[] = {{"water vehicle, water", false, "Jet", 25},
                          {"water vehicle, gas", false, "Cloud", 25},
                          {"gas vehicle, gas", true, "Cloud", 50},
                          {"gas vehicle, water", true, "Jet", 50}};
    // Traced for the water vehicle: 100 / 4 s takes the meter to 75 after a second, then 100 / 8 s
    // lifts it to 87.5. For the gas vehicle it goes to 50 and back to 56.25. The kind of contact
    // changes neither figure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadActivist({}, c.gasVehicle));
        actions().bShot = true;
        Enter(c.contact);
        FixedSteps(50);
        EXPECT_NEAR(value(), 100 - c.drop, 0.01);
        Exit(c.contact);
        FixedSteps(50);
        EXPECT_NEAR(value(), 100 - c.drop + (c.gasVehicle ? 6.25f : 12.5f), 0.01);
    }
}

TEST_F(DeterrenceTest, SeveralContactsLowerNoFasterThanOne) {
    ASSERT_TRUE(LoadActivist());
    actions().bShot = true;
    Enter("Jet");
    Enter("Cloud");
    Enter("Cloud2");
    Enter("Cloud");  // held once
    EXPECT_EQ(meter()._activeGasBombs.size(), 2u);
    FixedSteps(50);
    // Three contacts at once still cost 25 in a second; if their rates added up, the meter would
    // stand at 25.
    EXPECT_NEAR(value(), 75, 0.01);
}

TEST_F(DeterrenceTest, WaterCountsOnlyWhileSprayingAndAGoneCloudStopsCounting) {
    ASSERT_TRUE(LoadActivist());
    actions().bShot = true;
    Enter("Jet");
    FixedSteps(10);
    // Once dropped, the jet needs a new Enter to count again; resuming the spray is not enough for
    // this meter.
    actions().bShot = false;
    FixedSteps(1);
    EXPECT_TRUE(meter()._activeWaterAreas.empty()) << "forgotten although the volume still overlaps";
    const float after = value();
    FixedSteps(10);
    EXPECT_GT(value(), after);

    // No Exit is ever sent for this cloud, so the meter has to notice by itself that the collider
    // is gone.
    Enter("Cloud");
    FixedSteps(5);
    world().Destroy(Obj("Cloud"));
    Step();  // the destroy lands at the end of this frame
    const float atGone = value();
    FixedSteps(5);
    EXPECT_TRUE(meter()._activeGasBombs.empty());
    EXPECT_GT(value(), atGone);
}

TEST_F(DeterrenceTest, ReachingZeroSurrendersOnceAndForGood) {
    ASSERT_TRUE(LoadActivist());
    Enter("Cloud");
    // The cloud uses the water vehicle's rate: 200 steps of 0.5 points make 100.
    FixedSteps(200);  // exactly 4 s: the meter reaches 0 on the last step
    EXPECT_EQ(value(), 0);
    EXPECT_TRUE(ai().SurrenderActive);
    EXPECT_EQ(level().CurrentActivist(), 1);
    FixedSteps(50);
    EXPECT_EQ(level().CurrentActivist(), 1);
    Exit("Cloud");
    // Two seconds of recovery at 12.5 a second would have brought the meter back to 25.
    FixedSteps(100);
    EXPECT_EQ(value(), 0) << "a surrendered meter never recovers";
    EXPECT_TRUE(Active("Activist/Meter/Bar"));
    EXPECT_TRUE(Active("Activist/Meter/Bar/SurrenderLabel"));
    EXPECT_FALSE(Active("Activist/Meter/Bar/ValueText"));
    EXPECT_TRUE(Active("Activist/DetentionTrigger"));
}

TEST_F(DeterrenceTest, ZeroDurationsMakeOneStepEnough) {
    // The water durations are the ones set to zero because the default vehicle applies them to gas
    // as well. A zero duration has no finite rate, so the meter must cover its whole range in one
    // step and stop exactly at 100 or 0.
    ASSERT_TRUE(LoadActivist({{"_waterDeterredDuration", 0}, {"_waterDeterredIncreaseDuration", 0}}));
    meter()._activistMaxDeterred = 40;
    FixedSteps(1);
    EXPECT_EQ(value(), 100);
    Enter("Cloud");
    FixedSteps(1);
    EXPECT_EQ(value(), 0);
    EXPECT_TRUE(ai().SurrenderActive);
}

TEST_F(DeterrenceTest, TheBarShowsOnContactAndItsTextOnlyAfterAChange) {
    ASSERT_TRUE(LoadActivist());
    EXPECT_FALSE(Active("Activist/Meter/Bar"));
    // Aiming alone shows the bar but does not lower the meter, which is why the text still reads
    // 100 after the spraying starts.
    Enter("Aim");
    Step();
    EXPECT_TRUE(Active("Activist/Meter/Bar"));
    EXPECT_FALSE(Active("Activist/Meter/Bar/WaterIcon")) << "the water icon needs spraying on";
    actions().bShot = true;
    Step();
    EXPECT_TRUE(Active("Activist/Meter/Bar/WaterIcon"));
    EXPECT_FALSE(Active("Activist/Meter/Bar/GasIcon"));
    EXPECT_EQ(shown(), "100");
    // Gas takes the icon over from water while both apply. The bar then hides after both contacts
    // have ended.
    Enter("Cloud");
    Step();
    EXPECT_TRUE(Active("Activist/Meter/Bar/GasIcon"));
    EXPECT_FALSE(Active("Activist/Meter/Bar/WaterIcon"));
    Exit("Cloud");
    Exit("Aim");
    Step();
    EXPECT_FALSE(Active("Activist/Meter/Bar"));

    // Rounding halves to the even neighbour (recovery held still).
    meter()._increaseRate = 0;
    for (const auto& [v, text] : {std::pair{62.5f, "62"}, {63.5f, "64"}, {0.4f, "0"}}) {
        meter()._activistMaxDeterred = v;
        // Writing the field directly bypasses the meter's own update, so the flag has to be raised
        // by hand for the text to be redrawn. The fill is not rounded: 62.5 gives 0.625.
        meter()._uiDirty = true;
        Step();
        EXPECT_EQ(shown(), text) << v;
        EXPECT_NEAR(Get<ui::Image>("Activist/Meter/Bar/Value")->fillAmount(), v * 0.01f, 1e-6);
    }
}

TEST_F(DeterrenceTest, CuffingLocksTheOfficerForTheCuffingTime) {
    ASSERT_TRUE(LoadActivist({{"_cuffetDuration", 1}}));
    auto& officer = *refs().ThirdPersonUserControl;
    ai().SurrenderActive = true;
    ai().DetentionActive = true;
    FixedSteps(1);
    EXPECT_FALSE(officer.canMove);
    EXPECT_TRUE(Active("Activist/Meter/Bar/CuffedLabel"));
    // The lock is checked at 46 steps, or 0.92 s, and again at 56 steps, or 1.12 s, around a
    // cuffing time of 1 s.
    FixedSteps(45);
    EXPECT_FALSE(officer.canMove);
    FixedSteps(10);
    EXPECT_TRUE(officer.canMove);
    EXPECT_FALSE(Active("Activist/Meter/Bar/CuffedLabel"));
    EXPECT_TRUE(Active("Activist/Meter/Bar/DetainedLabel"));
}

TEST_F(DeterrenceTest, ZeroCuffingTimeEndsOnTheFrameAfterTheFirstCuffedStep) {
    ASSERT_TRUE(LoadActivist({{"_cuffetDuration", 0}}));
    // Surrender is left unset here: detention alone is enough to start and finish the cuffing.
    ai().DetentionActive = true;
    FixedSteps(1);
    EXPECT_TRUE(meter()._detentionFinished);
    EXPECT_TRUE(refs().ThirdPersonUserControl->canMove);
    EXPECT_TRUE(meter().DetentionEnded());
}

// The officer dies during the cuffing time; his death is reported to the
// mission only 4 s later, but the end of the cuffing already leaves him locked.
TEST_F(DeterrenceTest, TheEndOfCuffingDoesNotFreeAnOfficerWhoDiedMeanwhile) {
    ASSERT_TRUE(LoadActivist({{"_cuffetDuration", 1}}));
    ai().SurrenderActive = true;
    ai().DetentionActive = true;
    FixedSteps(5);
    auto* officer = refs().PlayerCharacter->GetComponent<PlayerCharacterDamageReceiverManager>();
    ASSERT_NE(officer, nullptr);
    // With no armour and half a point of health, brief contact with fire is enough to kill him.
    officer->_armor = 0;
    officer->_health = 0.5f;
    GameObject* fire = world().CreateObject("Flames");
    // The tag is set before the contact is sent, so the object already counts as fire when the
    // officer's handler sees it.
    fire->SetTag("Fire");
    fire->transform().SetPosition(refs().PlayerCharacter->transform().position());
    officer->OnTriggerEnter(*fire->AddComponent<BoxCollider>());
    // This reaches 65 steps, or 1.3 s: past the cuffing time of 1 s but well short of the 4 s
    // after which the death is reported.
    FixedSteps(60);
    ASSERT_TRUE(officer->_diedSoundPlay);
    EXPECT_FALSE(level().PlayerCharacterDied) << "reported later";
    EXPECT_TRUE(meter().DetentionEnded());
    EXPECT_FALSE(refs().ThirdPersonUserControl->canMove);
}

// A cloud destroyed while it touches a cuffed or dead activist is forgotten
// there too: the bar no longer shows gas.
TEST_F(DeterrenceTest, AGoneCloudIsDroppedWhateverTheState) {
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "cuffed");
        ASSERT_TRUE(LoadActivist());
        Enter("Cloud");
        FixedSteps(2);
        // Both runs surrender first; the next line then picks which of the two flags to raise.
        ai().SurrenderActive = true;
        (dead ? ai().DeathActive : ai().DetentionActive) = true;
        FixedSteps(1);
        EXPECT_TRUE(Active("Activist/Meter/Bar/GasIcon"));
        world().Destroy(Obj("Cloud"));
        world().Destroy(Obj("Cloud2"));  // near the officer, where the cuffed activist is carried
        FixedSteps(2);
        EXPECT_FALSE(Active("Activist/Meter/Bar/GasIcon"));
    }
}

TEST_F(DeterrenceTest, DeathShowsTheDiedLabelAndFreezesTheMeter) {
    ASSERT_TRUE(LoadActivist());
    Enter("Cloud");
    FixedSteps(10);
    ai().DeathActive = true;
    // Read before any step runs with the death flag, so it holds 95 after ten steps of 0.5. The
    // cloud is still in contact, and twenty more steps would take off another 10 if the meter were
    // not frozen.
    const float at = value();
    FixedSteps(20);
    EXPECT_EQ(value(), at);
    EXPECT_TRUE(Active("Activist/Meter/Bar/DiedLabel"));
    EXPECT_FALSE(Active("Activist/Meter/Bar/Value"));
}

}  // namespace
}  // namespace cordon::game::test
