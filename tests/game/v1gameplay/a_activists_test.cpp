/*
 * Checks an activist from behaviour to hand-in: throwing, dancing, fleeing, the deterrence meter,
 * surrender, cuffing, being carried and dying. Activist builds one with all its parts, and
 * LoadWith puts one or more into the level with the contact volumes and the officer 10 m away.
 * Tests then call the trigger and animation callbacks directly or set state flags, and step the
 * world so that the components can act on them. Most callbacks record state that shows in the
 * scene a frame later, which is why a Step usually stands between an action and its checks.
 */
#include "tests/game/v1gameplay/a_V1GameFixture.h"

#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/ActivistDeterredManager.h"
#include "game/v1/gameplay/ActivistDetention.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/physics/Rigidbody.h"

namespace cordon::game::v1test {
namespace {

using Ctrl = ActivistCharacterControllerManager;
using State = Ctrl::activistAnimationsStates;

// With both ranges at 0 the officer, 10 m away, is out of range, so a default activist neither
// flees nor throws unless a test makes it.
struct ActivistOptions {
    std::string name = "Activist";
    json escapeTargets = json::array();
    float escapeRange = 0;
    float throwRange = 0;
    bool stone = false, firework = false, dance = false;
    // Seconds that cuffing takes. At 0 the activist is detained on the next step and the officer
    // is not locked.
    float cuffet = 1;
    Vector3 at{0, 0, 0};
};

// An activist with its behaviour, meter, cuffing trigger and death receiver;
// the officer ("PlayerRiotPoliceMale") is its player.
json Activist(const ActivistOptions& o) {
    // References to the activist's own parts are built from its name, such as "Second/Cuff". Two
    // activists in one scene need different names, or their references would be ambiguous.
    const std::string& n = o.name;
    json ctrl = {{"policeTarget", "PlayerRiotPoliceMale"},
                 {"playerPolice", "PlayerRiotPoliceMale"},
                 {"stonePrefab", "TStone"},
                 {"fireworkPrefab", "TFirework"},
                 {"enemyHandRig", n + "/Hand"},
                 {"throwDetectionRange", o.throwRange},
                 {"throwForce", 4},
                 {"throwUpForce", 2},
                 {"fireworkSpeed", 12},
                 {"bStoneActive", o.stone},
                 {"bFireworkActive", o.firework},
                 {"bDanceActive", o.dance},
                 {"escapeDetectionRange", o.escapeRange},
                 {"escapeTargets", o.escapeTargets},
                 {"detentionTriggerObject", n + "/Cuff"},
                 {"deathTriggerObject", n + "/Death"},
                 {"detentionTarget", "PlayerRiotPoliceMale/Carry"},
                 {"CuffetSound", "Sounds/ActivistDied"}};
    // The meter runs from 100 down to 0, so a WaterDeterredDuration of 2 seconds drains 50 points
    // per second.
    json meter = {{"activistCharacterControllerManager", n},
                  {"thirdPersonUserControl", "PlayerRiotPoliceMale"},
                  {"ActivistDeterredBar", n + "/Bar"},
                  {"ActivistDeterredBarAmount_Image", n + "/Bar/Fill"},
                  {"ActivistDeterredPercentileText", n + "/Bar/Percent"},
                  {"ActivistSurrenderWarningText", n + "/Bar/Surrender"},
                  {"ActivistDiedWarningText", n + "/Bar/Died"},
                  {"ActivistCuffedWarningText", n + "/Bar/Cuffed"},
                  {"ActivistDetainedWarningText", n + "/Bar/Detained"},
                  {"WaterDeterredDuration", 2},
                  {"GasBombDeterredDuration", 8},
                  {"WaterDeterredIncreaseDuration", 4},
                  {"GasBombDeterredIncreaseDuration", 4},
                  {"CuffetDuration", o.cuffet},
                  {"PlayerPoliceCanvas", "PoliceCanvas"}};
    json cuff =
        Node("Cuff", json::array({Comp("BoxCollider", {{"isTrigger", true}}),
                                  Comp("ActivistDetentionManager", {{"activistCharacterControllerManager", n}})}));
    // Starts inactive and appears on surrender, so an activist that has not given up offers no
    // trigger for the officer to touch.
    cuff["active"] = false;
    json bar = Node("Bar", json::array(),
                    json::array({Node("Fill", json::array({Comp("Image", {{"type", "Filled"}})})), TextObj("Percent"),
                                 TextObj("Surrender"), TextObj("Died"), TextObj("Cuffed"), TextObj("Detained")}));
    // The scene has no floor, so gravity is off to keep the body in place. The capsule is a
    // trigger, and it is the collider that the hand-in test passes on.
    json root = Node(
        n,
        json::array(
            {Comp("Animator"), Comp("Rigidbody", {{"useGravity", false}}), Comp("NavMeshAgent"),
             Comp("CapsuleCollider", {{"isTrigger", true}}), Comp("ActivistCharacterControllerManager", ctrl),
             Comp("ActivistDeterredManager", meter),
             Comp("ActivistDeathManager", {{"activistCharacterControllerManager", n}, {"deathSound", "Sounds/Lose"}})}),
        json::array({Node("Hand"), cuff, Node("Death"), bar}));
    root = Tagged(root, "Activist");
    root["transform"] = {{"position", {o.at.x, o.at.y, o.at.z}}};
    return root;
}

class ActivistTest : public V1Level {
protected:
    // The templates' names differ from their objects' names: TStone creates an object called
    // "Stone", which is what tests look for. English is set because the meter text follows the
    // device culture, and the tests expect a decimal point, as in %37.50.
    ActivistTest() {
        AddTemplateText("TStone", R"({"objects": [{"name": "Stone", "components": [{"type": "Rigidbody"}]}]})");
        AddTemplateText("TFirework", R"({"objects": [{"name": "Firework", "components": [{"type": "Rigidbody"}]}]})");
        world().System<Application>().SetSystemLanguage(SystemLanguage::English);
    }
    bool LoadWith(std::vector<ActivistOptions> activists, json more = json::array()) {
        LevelOptions o;
        // Two are required, so a single surrender leaves this objective open at 1 of 2 and does
        // not finish it in the middle of a test.
        o.maxActivist = 2;
        for (const auto& a : activists) o.extra.push_back(Activist(a));
        o.extra.push_back(Node("PoliceCanvas"));
        // Far from everyone: the tests hand these to the callbacks themselves.
        o.extra.push_back(At(Volume("Water", "rcv_WaterContact"), 500, 0, 0));
        o.extra.push_back(At(Volume("Gas", "rcv_GasGrenadeContact"), 600, 0, 0));
        o.extra.push_back(At(Volume("Kill", "rcv_ActivistDeath"), 700, 0, 0));
        for (auto& m : more) o.extra.push_back(m);
        if (!Load(o)) return false;
        // The officer is loaded without a position and activists default to the origin. Moving it
        // before the first step means that no frame runs with the two on top of each other.
        Obj("PlayerRiotPoliceMale")->transform().SetPosition({0, 0, -10});
        return true;
    }
    Ctrl& ctrl(std::string_view n = "Activist") { return *Get<Ctrl>(n); }
    ActivistDeterredManager& meter(std::string_view n = "Activist") { return *Get<ActivistDeterredManager>(n); }
    Animator& anim(std::string_view n = "Activist") { return *Get<Animator>(n); }
};

// Both activists are 10 m from the officer. That is inside the dancer's range of 20 and outside
// the other's range of 5.
TEST_F(ActivistTest, ThrowsWithinRangeOrDancesAndIdlesOutside) {
    ActivistOptions dancer;
    dancer.name = "Dancer";
    dancer.throwRange = 20;
    dancer.dance = true;
    ActivistOptions far;
    far.name = "Far";
    far.throwRange = 5;
    ASSERT_TRUE(LoadWith({dancer, far}));
    Step(2);
    EXPECT_EQ(anim("Dancer").currentStateName(), "ChickenDance");
    EXPECT_EQ(ctrl("Dancer").animationState, State::Dance);
    EXPECT_FALSE(anim("Dancer").GetBool("Idle"));
    EXPECT_EQ(ctrl("Far").animationState, State::Idle);
    EXPECT_TRUE(anim("Far").GetBool("Idle"));
}

TEST_F(ActivistTest, FireworkFlagMakesEvenAStoneFlyStraightAndItIsRemovedAfter15Seconds) {
    ActivistOptions a;
    a.stone = true;
    a.firework = true;
    ASSERT_TRUE(LoadWith({a}));
    Step();
    // Called directly in place of the animation event, so the test does not depend on the clip's
    // timing.
    ctrl().ThrowObjectAnimEventFunction();
    GameObject* stone = world().Find("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(world().Find("Firework"), nullptr);
    Rigidbody* body = stone->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->useGravity);
    // The officer lies toward -z, so the velocity is fireworkSpeed (12) along -z, without any part
    // of throwForce (4) or throwUpForce (2).
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.z, -12, 1e-3);
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(stone->transform().forward().z, -1, 1e-3);
    // The two waits bracket the lifetime: the stone still exists after 14.5 seconds and is gone
    // after 15.5.
    StepSeconds(14.5f);
    EXPECT_NE(world().Find("Stone"), nullptr);
    StepSeconds(1);
    EXPECT_EQ(world().Find("Stone"), nullptr);
}

// The scores noted in the rows fit 0.7 × (angle from the player's direction / 180) + 0.3 ×
// (distance / distance of the farthest listed point). In the last row P1 lies 45 degrees from the
// player's direction and is the farthest, giving 0.175 + 0.3 = 0.475. P0 lies at 90 degrees and 5
// of 28.3 m, giving 0.35 + 0.05 = 0.40.
TEST_F(ActivistTest, EscapePointScoresFavourAwayFromThePlayerAndTheFirstOfEqualOnes) {
    struct Case {
        std::vector<Vector3> points;
        const char* best;
    };
    // The player stands 10 m toward -z.
    const std::vector<Case> cases = {
        {{{10, 0, 0}, {-10, 0, 0}}, "P0"},  // equal scores: the first listed
        {{{-10, 0, 0}, {10, 0, 0}}, "P0"},
        {{{10, 0, 0}, {0, 0, 5}}, "P1"},    // straight away (0.7 + 0.15) beats aside (0.35 + 0.3)
        {{{0, 0, 2}, {20, 0, 0}}, "P0"},    // away and near (0.7 + 0.03) beats aside and far (0.35 + 0.3)
        {{{5, 0, 0}, {20, 0, -20}}, "P1"},  // half toward the player but far (0.175 + 0.3) beats aside, near
    };
    for (const auto& c : cases) {
        json points = json::array();
        json names = json::array();
        for (size_t i = 0; i < c.points.size(); ++i) {
            points.push_back(At(Node("P" + std::to_string(i)), c.points[i].x, c.points[i].y, c.points[i].z));
            names.push_back("P" + std::to_string(i));
        }
        ActivistOptions a;
        a.escapeTargets = names;
        // Every case loads a fresh scene within the same test. ctrl() looks the activist up again
        // afterwards, so nothing from the previous case is used.
        ASSERT_TRUE(LoadWith({a}, points));
        Step();
        GameObject* best = ctrl().GetBestEscapeTarget();
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->name(), c.best) << "first point " << c.points[0].x << "," << c.points[0].z;
    }
}

// At 10 m the officer is inside both ranges, and fleeing wins. At 25 m it is outside the escape
// range of 15 but inside the throw range of 30, so a throw here would mean that the activist had
// stopped running.
TEST_F(ActivistTest, WithoutEscapePointsItKeepsRunningAndNeverThrows) {
    ActivistOptions a;
    a.escapeRange = 15;
    a.throwRange = 30;
    ASSERT_TRUE(LoadWith({a}));
    Step(3);
    EXPECT_TRUE(ctrl().bIsRunning);
    EXPECT_FALSE(anim().GetBool("Run"));  // the escape reads the agent's speed, and it has no path
    Obj("PlayerRiotPoliceMale")->transform().SetPosition({0, 0, -25});
    Step(10);
    EXPECT_TRUE(ctrl().bIsRunning);
    EXPECT_NE(ctrl().animationState, State::Throw);
    EXPECT_EQ(Get<Rigidbody>("Activist")->velocity(), (Vector3{0, 0, 0}));
}

TEST_F(ActivistTest, SurrenderedKneelsWithTheCuffTriggerAndCuffedFollowsTheCarryPoint) {
    ASSERT_TRUE(LoadWith({ActivistOptions{}}));
    Step();
    // Sets the flag that the meter raises at 0, which skips the draining and tests the controller
    // alone.
    ctrl().bsurrenderActive = true;
    Step();
    EXPECT_TRUE(Active("Activist/Cuff"));
    EXPECT_EQ(anim().currentStateName(), "Praying");
    ctrl().bDetentionActive = true;
    Step();
    EXPECT_FALSE(Active("Activist/Cuff"));
    EXPECT_FALSE(Active("Activist/Death"));
    EXPECT_EQ(anim().currentStateName(), "Praying3");
    Obj("PlayerRiotPoliceMale")->transform().SetPosition({4, 0, 4});
    Step();
    // The officer at (4, 0, 4) plus the Carry offset (0, 1, 3) gives (4, 1, 7).
    EXPECT_NEAR(math::Distance(Obj("Activist")->transform().position(), Vector3{4, 1, 7}), 0, 1e-4);
}

TEST_F(ActivistTest, WaterAndGasTogetherDeterAtTheSingleRateAndSurrenderCountsOnce) {
    ASSERT_TRUE(LoadWith({ActivistOptions{}}));
    SetFrameTime(0.1f);
    Step();
    meter().OnTriggerStay(ColliderOf("Water"));
    // The same gas collider is reported twice, as happens when contact lasts for several physics
    // steps, and must be listed once.
    meter().OnTriggerStay(ColliderOf("Gas"));
    meter().OnTriggerStay(ColliderOf("Gas"));
    EXPECT_EQ(meter().activeGasBombs.size(), 1u);
    // Five frames of 0.1 s at 50 points per second take 25 points from 100. If the two contacts
    // added up, the meter would be below 75.
    Step(5);  // water rates: 50 points per second
    EXPECT_NEAR(meter().ActivistMaxDeterred, 75, 1e-3);
    // The text trails the meter: after this sixth frame it shows the 75 reached in the fifth,
    // although contact continues.
    Step();
    EXPECT_EQ(TextOf("Activist/Bar/Percent"), "%75.00");
    // The meter empties well within this time, so many frames run at 0. The count of 1 below shows
    // that they do not count the surrender again.
    StepSeconds(3);
    EXPECT_EQ(meter().ActivistMaxDeterred, 0);
    EXPECT_TRUE(ctrl().bsurrenderActive);
    EXPECT_EQ(lm().currentActivist, 1);
    EXPECT_TRUE(Active("Activist/Bar/Surrender"));
    // A meter at 0 never recovers.
    meter().OnTriggerExit(ColliderOf("Water"));
    meter().OnTriggerExit(ColliderOf("Gas"));
    Step(10);
    EXPECT_EQ(meter().ActivistMaxDeterred, 0);
    EXPECT_EQ(lm().currentActivist, 1);
}

TEST_F(ActivistTest, MeterTextUsesTheDeviceCultureAndRecoversWithoutContact) {
    ASSERT_TRUE(LoadWith({ActivistOptions{}}));
    Step();
    meter().ActivistMaxDeterred = 37.5f;
    // Recovery is stopped so that the value stays at 37.5 while the text is written.
    meter().IncreaseRate = 0;
    Step();
    EXPECT_EQ(TextOf("Activist/Bar/Percent"), "%37.50");
    meter().IncreaseRate = 25;
    SetFrameTime(0.5f / 3);
    // Recovering 62.5 points at 25 per second takes 2.5 s. The remaining time shows that the meter
    // stops at exactly 100.
    StepSeconds(4);
    EXPECT_EQ(meter().ActivistMaxDeterred, 100);
}

TEST_F(ActivistTest, CuffingLocksTheOfficerForCuffetDurationAndOnlyOneIsCarried) {
    ActivistOptions first;
    ActivistOptions second;
    second.name = "Second";
    second.cuffet = 0;
    ASSERT_TRUE(LoadWith({first, second}));
    Step();
    ctrl().bsurrenderActive = true;
    ctrl("Second").bsurrenderActive = true;
    // The Cuff objects become active in this step. It has to come before the officer's contact.
    Step();
    auto* officer = Get<ThirdPersonUserControl>("PlayerRiotPoliceMale");
    Collider& officerCollider = ColliderOf("PlayerRiotPoliceMale");
    Get<ActivistDetentionManager>("Activist/Cuff")->OnTriggerEnter(officerCollider);
    EXPECT_TRUE(ctrl().bDetentionActive);
    EXPECT_TRUE(lm().bhasDetainedPerson);
    // The first activist has already set bhasDetainedPerson, so this contact is refused although
    // the second has surrendered too.
    Get<ActivistDetentionManager>("Second/Cuff")->OnTriggerEnter(officerCollider);
    EXPECT_FALSE(ctrl("Second").bDetentionActive);

    // The callback just marks the detention; the lock on the officer and the bar's texts follow in
    // the next frame.
    Step();
    EXPECT_FALSE(officer->canMove);
    EXPECT_FALSE(Active("PoliceCanvas"));
    EXPECT_TRUE(Active("Activist/Bar/Cuffed"));
    // Slightly longer than the default cuffing time of 1 second.
    StepSeconds(1.1f);
    EXPECT_TRUE(officer->canMove);
    EXPECT_TRUE(Active("PoliceCanvas"));
    EXPECT_TRUE(Active("Activist/Bar/Detained"));
    EXPECT_FALSE(Active("Activist/Bar/Cuffed"));
}

TEST_F(ActivistTest, ZeroCuffetDurationDetainsAtOnceAndHandInRemovesTheActivist) {
    ActivistOptions a;
    a.cuffet = 0;
    ASSERT_TRUE(LoadWith({a}, json::array({At(Node("HandIn", json::array({Comp("BoxCollider", {{"isTrigger", true}}),
                                                                          Comp("PlayerDetentionManager")})),
                                              900, 0, 0)})));
    Step();
    ctrl().bsurrenderActive = true;
    Step();
    auto* officer = Get<ThirdPersonUserControl>("PlayerRiotPoliceMale");
    // Set by hand so that the check after the step shows that a zero duration did not take
    // movement away.
    officer->canMove = true;
    Get<ActivistDetentionManager>("Activist/Cuff")->OnTriggerEnter(ColliderOf("PlayerRiotPoliceMale"));
    Step();
    EXPECT_TRUE(officer->canMove);
    EXPECT_TRUE(Active("Activist/Bar/Detained"));

    // The carry flag and the detention count change inside the callback, while the object itself
    // is gone after the following step.
    Get<PlayerDetentionManager>("HandIn")->OnTriggerEnter(ColliderOf("Activist"));
    EXPECT_FALSE(lm().bhasDetainedPerson);
    EXPECT_EQ(lm().currentActivistDetention, 1);
    Step();
    EXPECT_EQ(world().Find("Activist"), nullptr);
}

TEST_F(ActivistTest, EachDeathStartsItsOwnWaitAndTheFirstToEndFailsTheMission) {
    ActivistOptions second;
    second.name = "Second";
    // A second volume is needed because the first death switches "Kill" off, as checked below.
    ASSERT_TRUE(
        LoadWith({ActivistOptions{}, second}, json::array({At(Volume("Kill2", "rcv_ActivistDeath"), 800, 0, 0)})));
    Step();
    Get<ActivistDeathManager>("Activist")->OnTriggerEnter(ColliderOf("Kill"));
    EXPECT_TRUE(ctrl().bDeathActive);
    EXPECT_FALSE(Active("Kill"));
    EXPECT_TRUE(log().Contains("İsyancı Öldü!!!"));
    StepSeconds(3);
    Get<ActivistDeathManager>("Second")->OnTriggerEnter(ColliderOf("Kill2"));
    EXPECT_EQ(anim().currentStateName(), "Death");
    // This brings the first death to 7.3 seconds and the next wait to 7.5, so its delay ends
    // between the two. The second death came 3 seconds later and is still waiting, which shows
    // that it did not restart the first one's timer.
    StepSeconds(4.3f);
    EXPECT_FALSE(lm().activistDeath_bool);
    StepSeconds(0.2f);
    EXPECT_TRUE(lm().activistDeath_bool);
    EXPECT_EQ(Plays("lose"), 3u);  // two death sounds and the lose sound
    // activistDeath_bool is the signal; levelManager turns it into a failed mission on this step.
    Step();
    EXPECT_TRUE(lm().missionFailed_bool);
    EXPECT_TRUE(Active("Activist/Bar/Died"));
}

}  // namespace
}  // namespace cordon::game::v1test
