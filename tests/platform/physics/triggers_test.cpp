// Trigger enter/stay/exit rules.
#include "PhysicsFixture.h"

namespace cordon::test {
namespace {

// Checks which trigger events reach which listeners as colliders meet, rest, part, move, sleep or
// are switched off. Hits components record the events as text lines, and Take hands over the lines
// gathered so far and empties the list, so each comparison covers only the steps since the last
// Take. Because whole lists are usually compared, an extra or repeated event fails a test just as
// a missing one does. A Take before a change is therefore often needed to discard earlier lines.
class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, InitialOverlapEntersOnFirstStepThenStaysThenExits) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    GameObject* ball = Object("Ball", {0, 0, 0});
    Sphere(ball);
    Rigidbody* rb = Body(ball);
    Hits* ballHits = ball->AddComponent<Hits>();

    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:Ball"});
    EXPECT_EQ(ballHits->Take(), Lines{"Enter:Zone"});
    Step(2);
    EXPECT_EQ(zone->Take(), (Lines{"Stay:Ball", "Stay:Ball"}));

    // At 50 m/s the ball covers 1 m per step. Stays may come before the exit, so only the last
    // line and the number of exits are fixed.
    rb->SetVelocity({0, 0, 50});  // leaves within a step or two
    Step(3);
    Lines l = zone->Take();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "Exit:Ball");
    EXPECT_EQ(std::count(l.begin(), l.end(), "Exit:Ball"), 1);
    Step(2);
    EXPECT_TRUE(zone->Take().empty());
}

TEST_F(TriggerTest, StaticColliderInStaticTriggerGivesNothing) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    // Neither object has a Rigidbody, and a pair without one is not reported even though the
    // shapes overlap.
    Box(Object("Wall", {0, 0, 0}));
    Step(3);
    EXPECT_TRUE(zone->Take().empty());
}

TEST_F(TriggerTest, KinematicBodyAndTriggerTriggerPairsReport) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    // A trigger riding a kinematic body against a static trigger.
    GameObject* jet = Object("Jet", {0, 0, 0});
    Body(jet, false, true);
    Sphere(jet, 0.5f, true);
    Hits* jetHits = jet->AddComponent<Hits>();
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:Jet"});
    EXPECT_EQ(jetHits->Take(), Lines{"Enter:Zone"});
}

TEST_F(TriggerTest, DestroyAndDeactivateGiveNoExitReactivateGivesEnter) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    GameObject* a = Object("A", {0, 0, 0});
    Sphere(a);
    Body(a);
    GameObject* b = Object("B", {0.2f, 0, 0});
    Sphere(b);
    Body(b);
    Step();
    Lines l = zone->Take();
    // The order of two enters within one step is left open, so the lines are sorted before
    // comparing.
    std::sort(l.begin(), l.end());
    EXPECT_EQ(l, (Lines{"Enter:A", "Enter:B"}));

    world.Destroy(a);
    b->SetActive(false);
    Step(3);
    // Neither Destroy nor SetActive(false) counts as leaving, so code that tracks visitors by
    // enter and exit will not hear of these.
    EXPECT_TRUE(zone->Take().empty());

    b->SetActive(true);
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:B"});
    // Off and on again between two steps still counts as a new visit.
    b->SetActive(false);
    // B overlaps the zone at both steps, so comparing overlaps from step to step would give a
    // stay; the switch itself has to end the old visit.
    b->SetActive(true);
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:B"});
}

TEST_F(TriggerTest, DeactivatingInsideACallbackStopsTheRest) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    GameObject* a = Object("A", {0, 0, 0});
    Sphere(a);
    Body(a);
    Hits* aHits = a->AddComponent<Hits>();
    // A is switched off while its own enter is still to be delivered. The zone must be told first
    // and the second delivery dropped, or aHits would hold a line.
    zone->onEnter = [&](Collider& other) { other.gameObject().SetActive(false); };
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:A"});
    EXPECT_TRUE(aHits->Take().empty());
    Step();
    EXPECT_TRUE(zone->Take().empty());
}

TEST_F(TriggerTest, BodyMovedByItsTransformIsSyncedBeforeTheStep) {
    Hits* zone = Zone("HandIn", {10, 0, 0});
    GameObject* carried = Object("Carried", {0, 0, 0});
    Sphere(carried);
    Body(carried, false, true);
    Step(2);
    EXPECT_TRUE(zone->Take().empty());
    // Only the transform is written, without MovePosition; the step has to copy the pose into the
    // body before it looks for overlaps.
    carried->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Enter:Carried"});
    carried->transform().SetPosition({-10, 0, 0});
    Step();
    EXPECT_EQ(zone->Take(), Lines{"Exit:Carried"});
}

TEST_F(TriggerTest, ChildTriggerReportsToItsObjectAndToTheBodyObject) {
    Zone("Player", {0, 0, 0});
    GameObject* activist = Object("Activist", {0, 0, 5});
    Body(activist);
    Sphere(activist, 0.4f);
    Hits* rootHits = activist->AddComponent<Hits>();
    GameObject* detention = Object("Detention", {0, 0, 5}, &activist->transform());
    auto* trig = Sphere(detention, 1.0f, true);
    Hits* childHits = detention->AddComponent<Hits>();

    Step();
    EXPECT_EQ(trig->attachedRigidbody(), activist->GetComponent<Rigidbody>());
    // The activist's solid sphere lies inside its own child trigger, which must not count as an
    // overlap.
    EXPECT_TRUE(rootHits->Take().empty());
    // From z = 1.5 the child trigger of radius 1 reaches down to 0.5, the solid sphere of radius
    // 0.4 only to 1.1.
    activist->transform().SetPosition({0, 0, 1.5f});  // only the child trigger reaches the player zone
    Step();
    // The child trigger vs the static trigger: both the child and the body's object hear it once.
    EXPECT_EQ(childHits->Take(), Lines{"Enter:Player"});
    // The root has no overlap of its own here; it hears the event as the object holding the body
    // that the child trigger belongs to.
    EXPECT_EQ(rootHits->Take(), Lines{"Enter:Player"});
}

TEST_F(TriggerTest, ATriggerRidingASleepingBodyKeepsHearingWhatComesAndGoes) {
    // A figure asleep, its trigger riding it inside a zone; a ball rolls
    // through the trigger and the zone comes and goes, and nothing wakes it.
    Hits* zone = Zone("Zone", {0, 1, 0}, {3, 3, 3});
    GameObject* figure = Object("Figure", {0, 1, 0});
    Rigidbody* body = Body(figure);
    Sphere(figure, 0.4f);
    GameObject* around = Object("Around", {0, 1, 0}, &figure->transform());
    Sphere(around, 1.0f, true);
    Hits* aroundHits = around->AddComponent<Hits>();
    Step(150);
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_EQ(zone->Take().back(), "Stay:Around");
    aroundHits->Take();
    Step(5);
    EXPECT_EQ(aroundHits->Take(), Lines(5, "Stay:Zone"));

    // The ball passes 0.8 m from the figure's centre: within the trigger (1.0 + 0.2) but clear of
    // the solid sphere (0.4 + 0.2), so no contact wakes the sleeper.
    GameObject* ball = Object("Ball", {-6, 1, 0.8f});
    Sphere(ball, 0.2f);
    Body(ball)->SetVelocity({10, 0, 0});
    Step(100);  // 20 m: through the trigger, past the figure
    Lines l = aroundHits->Take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Enter:Ball"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "Exit:Ball"), 1);

    Step(150);
    ASSERT_TRUE(body->IsSleeping());
    aroundHits->Take();
    // The zone moves off the sleeper's trigger, their boxes still overlapping.
    zone->transform().SetPosition({2.3f, 1, 2.3f});
    // The zone's nearest edge is now at x = z = 0.8, about 1.13 m from the sphere's centre and
    // beyond its radius of 1, while the sphere's bounding box still reaches 1.0 on both axes. Box
    // overlap alone would miss this exit.
    Step();
    EXPECT_EQ(aroundHits->Take(), Lines{"Exit:Zone"});
    zone->transform().SetPosition({0, 1, 0});
    Step();
    EXPECT_EQ(aroundHits->Take(), Lines{"Enter:Zone"});
}

TEST_F(TriggerTest, TriggerAgainstOwnBodyNeverReports) {
    GameObject* a = Object("A", {0, 0, 0});
    Body(a);
    Box(a);
    GameObject* child = Object("Child", {0, 0, 0}, &a->transform());
    // The trigger surrounds the parent's box, but both belong to the same body.
    Sphere(child, 1, true);
    Hits* h = child->AddComponent<Hits>();
    Step(3);
    EXPECT_TRUE(h->Take().empty());
}

TEST_F(TriggerTest, TimeScaleZeroRunsNoSteps) {
    Hits* zone = Zone("Zone", {0, 0, 0});
    GameObject* a = Object("A", {0, 0, 0});
    Sphere(a);
    Body(a);
    world.time().SetTimeScale(0);
    Step(5);
    EXPECT_TRUE(zone->Take().empty());
    world.time().SetTimeScale(1);
    Step();
    // A single enter with no stay behind it shows that one step ran: the paused time is not made
    // up afterwards.
    EXPECT_EQ(zone->Take(), Lines{"Enter:A"});
}

}  // namespace
}  // namespace cordon::test
