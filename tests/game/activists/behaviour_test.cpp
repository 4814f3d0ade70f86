// Activist behaviour: who it reacts to, throwing, fleeing, surrender,
// carrying and death, through the physics steps and the animator.

#include "platform/core/World.h"
#include "tests/game/activists/ActivistsFixture.h"

namespace cordon::game::test {
namespace {

class BehaviourTest : public ActivistsFixture {};

// The two distances give opposite answers on purpose. The officer at 10 m is inside his range of
// 12 while the vehicle at 6 m is outside its range of 5, so the throw must stop once he is in the
// vehicle, although he himself has not moved.
TEST_F(BehaviourTest, ThrowRangeFollowsTheOfficerOrTheVehicleByEnterVehicle) {
    ActivistSpec s;
    s.ai = {{"_characterThrowAttackDetectionRange", 12}, {"_vehicleThrowAttackDetectionRange", 5}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    PlaceOfficer({0, 0, 0});
    PlaceVehicle({0, 0, 4});  // 6 m from the activist
    FixedSteps(2);
    EXPECT_TRUE(ai()._throwAttack);
    EXPECT_EQ(animator().currentStateName(), "ThrowObject");
    EXPECT_FALSE(animator().GetBool("Idle"));

    level().SetEnterVehicle(true);
    FixedSteps(20);  // past the cross-fade's blend
    EXPECT_FALSE(ai()._throwAttack);
    EXPECT_FALSE(ai()._throwAttackActive);
    EXPECT_TRUE(animator().GetBool("Idle"));
    EXPECT_EQ(animator().currentStateName(), "Idle");

    PlaceVehicle({0, 0, 6});  // 4 m: within the vehicle range
    FixedSteps(2);
    EXPECT_TRUE(ai()._throwAttack);
    // Back into range after a pose change: the throw is started again, once.
    EXPECT_EQ(animator().currentStateName(), "ThrowObject");
    // A restart would send the clip time back towards zero, so a higher value ten steps later
    // shows that one throw kept playing.
    const float t = animator().normalizedTime();
    FixedSteps(10);
    EXPECT_GT(animator().normalizedTime(), t) << "the throw must not restart while it stays in range";
}

TEST_F(BehaviourTest, DancersDanceInsteadOfThrowing) {
    ActivistSpec s;
    s.ai = {{"_characterThrowAttackDetectionRange", 12}, {"_danceActive", true}, {"_stoneActive", true}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    FixedSteps(2);
    EXPECT_EQ(ai()._animationState, EnemyAI::_activistAnimationState::Dance);
    EXPECT_EQ(animator().currentStateName(), "ChickenDance");
}

// The firework flag describes the expected flight and not the object thrown, which is why a stone
// can have it set.
struct ThrowCase {
    const char* name;
    json ai;
    bool spawns;
    bool firework;
};

TEST_F(BehaviourTest, ThrowEventSpawnsAndLaunchesTheChosenObject) {
    const ThrowCase cases[] = {
        {"stone", {{"_stoneActive", true}}, true, false},
        {"molotov", {{"_molotovActive", true}}, true, false},
        {"firework", {{"_fireworkActive", true}}, true, true},
        // Stones that fly like fireworks: the flight follows _fireworkActive.
        {"stone flying as firework", {{"_stoneActive", true}, {"_fireworkActive", true}}, true, true},
        {"no flag", json::object(), false, false},
        {"no hand", {{"_stoneActive", true}, {"_enemyHandRig", nullptr}}, false, false},
        {"no template", {{"_molotovActive", true}, {"_molotovPrefab", nullptr}}, false, false},
    };
    // All three templates name their object "Thrown", so one search by name counts whatever was
    // spawned.
    for (const auto& [t, tag] :
         {std::pair{"TestStone", "Stone"}, {"TestMolotov", "Molotov"}, {"TestFirework", "Firework"}})
        AddTemplateText(t, json{{"objects", {Tagged(Node("Thrown", json::array({Comp("Rigidbody")})), tag)}}}.dump());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActivistSpec s;
        s.position = {0, 10, 10};  // up in the air: nothing to land on
        s.ai = {{"_stonePrefab", "TestStone"},
                {"_molotovPrefab", "TestMolotov"},
                {"_fireworkPrefab", "TestFirework"},
                {"_throwForce", 5},
                {"_throwUpForce", 3},
                {"_fireworkSpeed", 20}};
        // The case goes on last, so its null for _molotovPrefab or _enemyHandRig wins over the
        // template name or path set before.
        s.ai.update(c.ai);
        ASSERT_TRUE(LoadWith({ActivistJson(s)}));
        PlaceOfficer({0, 10, 0});
        // The event is called directly, while the default throw range of 0 keeps the animation
        // from releasing a second object. The count below can therefore be exact.
        ai().ThrowObjectAnimEventFunction();
        std::vector<GameObject*> thrown;
        // The loop loads a new scene for each case, and destroyed objects may still be listed, so
        // they are filtered out.
        for (const auto& o : world().Objects())
            if (o->name() == "Thrown" && !o->IsDestroyed()) thrown.push_back(o.get());
        ASSERT_EQ(thrown.size(), c.spawns ? 1u : 0u);
        if (!c.spawns) continue;
        auto* body = thrown[0]->GetComponent<Rigidbody>();
        EXPECT_NEAR(math::Distance(thrown[0]->transform().position(), Obj("Activist/Hand")->transform().position()), 0,
                    1e-4);
        // The velocity is read after one step, and the wide tolerance on the upward speed leaves
        // room for gravity during that step. The officer stands at z = 0 and the activist at z =
        // 10, so "toward the officer" is along negative z.
        FixedSteps(1);
        const Vector3 v = body->velocity();
        if (c.firework) {
            EXPECT_FALSE(body->useGravity);
            EXPECT_NEAR(v.z, -20, 0.01);
            EXPECT_NEAR(v.y, 0, 0.01);
            EXPECT_NEAR(math::Dot(thrown[0]->transform().forward(), Vector3{0, 0, -1}), 1, 1e-3);
        } else {
            // Impulse 5 horizontally toward the officer, 3 up, on a 1 kg body.
            EXPECT_NEAR(v.z, -5, 0.05);
            EXPECT_NEAR(v.y, 3, 0.5);
        }
        // The handle turns false when its object is destroyed, where the raw pointer would dangle.
        // With the step above, the checks fall at 14.82 s and 15.22 s, on either side of the 15 s
        // lifetime.
        Handle<GameObject> h(thrown[0]);
        StepSeconds(14.8f);
        EXPECT_TRUE(h);
        StepSeconds(0.4f);
        EXPECT_FALSE(h) << "thrown objects go 15 s after the throw";
    }
}

TEST_F(BehaviourTest, TheThrowClipEventThrowsAtThePlayer) {
    AddTemplateText("TestStone",
                    json{{"objects", {Tagged(Node("Thrown", json::array({Comp("Rigidbody")})), "Stone")}}}.dump());
    ActivistSpec s;
    s.ai = {{"_characterThrowAttackDetectionRange", 12}, {"_stoneActive", true}, {"_stonePrefab", "TestStone"}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    StepSeconds(2.5f);  // one loop of the clip, released at 0.6 of it
    EXPECT_NE(world().Find("Thrown"), nullptr);
}

// The movement fields are left empty, so the runner has no target to arrive at and nothing to end
// the run.
TEST_F(BehaviourTest, FleeingWinsOverThrowingAndARunWithoutEscapePointsNeverEnds) {
    ActivistSpec s;
    s.ai = {
        {"_characterThrowAttackDetectionRange", 12}, {"_characterEscapeDetectionRange", 12}, {"_stoneActive", true}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    // Checking after each step, from the first one on, catches a throw that flickers on for a
    // single step before the flight takes over.
    for (int i = 0; i < 30; ++i) {
        FixedSteps(1);
        ASSERT_FALSE(ai()._throwAttack) << "step " << i;
        ASSERT_TRUE(ai().IsRunning);
    }
    EXPECT_TRUE(animator().GetBool("Run"));
    EXPECT_EQ(animator().currentStateName(), "Run");
    // The officer is now 90 m away, outside both ranges of 12, so leaving the escape range does
    // not end a run either.
    PlaceOfficer({0, 0, 100});  // far away: still running, and no throw
    FixedSteps(10);
    EXPECT_TRUE(ai().IsRunning);
    EXPECT_TRUE(ai().EscapeActive);
}

TEST_F(BehaviourTest, SurrenderStopsARunForGoodAndIgnoresThePlayer) {
    ActivistSpec s;
    s.ai = {{"_characterThrowAttackDetectionRange", 12}, {"_characterEscapeDetectionRange", 12}};
    // The escape point lies along z, the axis on which the last check looks for leftover speed.
    s.movement = {{"_escapeTargets", {"Far"}}, {"_runSpeed", 3}};
    ASSERT_TRUE(LoadWith({ActivistJson(s), At(Node("Far"), {0, 0, 40})}));
    FixedSteps(2);
    ASSERT_TRUE(ai().IsRunning);
    ASSERT_EQ(movement()._target.Get(), Obj("Far"));

    // The flag is set by hand to pin the reaction to it, without draining the meter first.
    ai().SurrenderActive = true;
    FixedSteps(1);
    EXPECT_FALSE(ai().IsRunning);
    EXPECT_FALSE(ai().EscapeActive);
    EXPECT_FALSE(movement()._target);
    EXPECT_TRUE(Active("Activist/DetentionTrigger"));
    EXPECT_EQ(animator().currentStateName(), "Praying");
    EXPECT_FALSE(animator().GetBool("Idle"));
    EXPECT_FALSE(animator().GetBool("Run"));

    // The flags keep what they had; the distance no longer matters.
    const bool throwFlag = ai()._throwAttack;
    // First 190 m away, then 1 m: the officer leaves both ranges and comes back into both, and
    // neither move may change the throw flag or restart the run.
    PlaceOfficer({0, 0, 200});
    FixedSteps(5);
    EXPECT_EQ(ai()._throwAttack, throwFlag);
    PlaceOfficer({0, 0, 9});
    FixedSteps(5);
    EXPECT_FALSE(ai().IsRunning);
    EXPECT_EQ(animator().currentStateName(), "Praying");
    EXPECT_NEAR(Get<Rigidbody>("Activist")->velocity().z, 0, 1e-5);
}

TEST_F(BehaviourTest, ACuffedActivistIsCarriedAtTheOfficersCarryPoint) {
    ASSERT_TRUE(LoadWith({ActivistJson({})}));
    // Surrender comes first because it opens the detention trigger. That trigger starts inactive,
    // so without this step its being closed below would prove nothing.
    ai().SurrenderActive = true;
    FixedSteps(1);
    ai().DetentionActive = true;
    FixedSteps(1);
    EXPECT_FALSE(Active("Activist/DetentionTrigger"));
    EXPECT_FALSE(Active("Activist/DeathTrigger"));
    EXPECT_EQ(animator().currentStateName(), "Praying3");

    GameObject* carry = refs().DetentionTarget.Get();
    // Position and yaw both change, so copying the place without the rotation would fail the angle
    // check.
    carry->transform().SetPositionAndRotation({5, 1, -3}, math::Euler(0, 90, 0));
    Step();
    EXPECT_NEAR(math::Distance(Obj("Activist")->transform().position(), {5, 1, -3}), 0, 1e-4);
    EXPECT_NEAR(math::Angle(Obj("Activist")->transform().rotation(), math::Euler(0, 90, 0)), 0, 0.5);
}

TEST_F(BehaviourTest, DeathFailsTheMissionEightSecondsLaterOnce) {
    ActivistSpec s;
    s.ai = {{"_characterThrowAttackDetectionRange", 12}};
    ASSERT_TRUE(LoadWith({ActivistJson(s)}));
    FixedSteps(2);
    ai().DeathActive = true;
    FixedSteps(1);
    EXPECT_EQ(animator().currentStateName(), "Death");
    EXPECT_TRUE(ai().DeathReportScheduled());
    // With the step above this is 391 steps, or 7.82 s; the 15 that follow bring it to 8.12 s,
    // just past the report at 8 s.
    FixedSteps(390);  // 7.8 s
    EXPECT_FALSE(level().ActivistDied);
    EXPECT_FALSE(level().MissionFaied());
    FixedSteps(15);
    EXPECT_TRUE(level().ActivistDied);
    EXPECT_TRUE(level().MissionFaied());
    EXPECT_TRUE(Active("Canvas/EnemyDied"));
    // No call is left pending, so the report cannot come a second time.
    EXPECT_FALSE(ai().IsInvoking("LevelManagerEnemyDiedControl"));
}

// Completion at the base in the 8 s before the report is refused, and the
// failure follows when the report comes.
TEST_F(BehaviourTest, AKilledActivistBlocksCompletionAtOnceAndTheFailureFollows) {
    ASSERT_TRUE(LoadWith({ActivistJson({})}));
    level().CompleteMissionForTest();
    ai().DeathActive = true;
    FixedSteps(2);
    ClickButton(ButtonType::DriveVehicle);
    VehicleEntersBase();
    EXPECT_FALSE(level().MissionCompleted());
    // Together with the two steps after the death this makes at least 8.24 s, enough for the
    // pending report to arrive.
    FixedSteps(410);
    EXPECT_TRUE(level().ActivistDied);
    EXPECT_TRUE(level().MissionFaied());
}

TEST_F(BehaviourTest, TheDeathReportWaitsWhileTimeStandsStill) {
    ASSERT_TRUE(LoadWith({ActivistJson({})}));
    ai().DeathActive = true;
    FixedSteps(1);
    world().time().SetTimeScale(0);
    // These 600 frames would last 12 s at normal speed, longer than the 8 s delay, so a report
    // counted in unscaled time would show up here.
    FixedSteps(600);
    EXPECT_FALSE(level().ActivistDied);
    world().time().SetTimeScale(1);
    // The full delay still has to run: 405 steps are 8.1 s, and the single step before the pause
    // adds 0.02 s.
    FixedSteps(405);
    EXPECT_TRUE(level().ActivistDied);
}

}  // namespace
}  // namespace cordon::game::test
