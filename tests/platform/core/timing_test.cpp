// Delayed calls by name and routines, against the frame clock.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

class Timed : public Component {
    CORDON_COMPONENT(Timed)
public:
    std::vector<std::string> calls;
    // Ties the names to the methods, so that Invoke("A", ...) can find what to call. A name
    // missing here is treated as unknown.
    void Describe(FieldVisitor& v) override {
        v.Method("A", this, &Timed::A);
        v.Method("B", this, &Timed::B);
    }
    // Stores the frame number with the name, so one comparison checks both order and timing.
    void A() { calls.push_back("A@" + std::to_string(world().time().frameCount())); }
    void B() { calls.push_back("B@" + std::to_string(world().time().frameCount())); }
};

struct TimingTest : ::testing::Test {
    // Members are built in this order, so the world must stay above the object and the component
    // made from it.
    World world;
    GameObject* obj = world.CreateObject("T");
    Timed* t = obj->AddComponent<Timed>();
};

TEST_F(TimingTest, DelayedCallsFireByDueTimeThenSchedulingOrder) {
    t->Invoke("B", 0.1f);
    t->Invoke("A", 0.1f);
    t->Invoke("A", 0.05f);  // several pending under one name
    EXPECT_TRUE(t->IsInvoking("A"));
    world.StepFrames(10, 0.01f);
    // At 0.01 a frame, 0.05 falls due in frame 5 and 0.1 in frame 10. B comes before A in frame 10
    // because it was scheduled first.
    EXPECT_EQ(t->calls, (std::vector<std::string>{"A@5", "B@10", "A@10"}));
    EXPECT_FALSE(t->IsInvoking("A"));
}

TEST_F(TimingTest, CancelStopsEveryCallOfThatNameOnly) {
    t->Invoke("A", 0.1f);
    t->Invoke("A", 0.2f);
    t->Invoke("B", 0.1f);
    t->CancelInvoke("A");
    EXPECT_FALSE(t->IsInvoking("A"));
    EXPECT_TRUE(t->IsInvoking("B"));
    // Runs to 0.3, past the 0.2 of the later A call, so a call that escaped the cancel would show
    // up.
    world.StepFrames(30, 0.01f);
    EXPECT_EQ(t->calls, (std::vector<std::string>{"B@10"}));
}

TEST_F(TimingTest, DelayedCallsGoOnWhileDisabledOrInactiveStandStillAtTimeScaleZero) {
    t->Invoke("A", 0.05f);
    t->SetEnabled(false);
    obj->SetActive(false);
    world.time().SetTimeScale(0);
    // These frames add up to 0.2, four times the delay, but at scale 0 none of it counts toward
    // the call.
    world.StepFrames(20, 0.01f);
    EXPECT_TRUE(t->calls.empty());
    world.time().SetTimeScale(1);
    // Five frames make up the full 0.05, so the call fires with both the component and its object
    // still switched off.
    world.StepFrames(5, 0.01f);
    EXPECT_EQ(t->calls.size(), 1u);
}

TEST_F(TimingTest, DelayedCallsAreDroppedWithTheirObject) {
    t->Invoke("A", 0.05f);
    // The object goes in the first step, well before the call falls due in frame 5.
    world.Destroy(obj);
    world.StepFrames(10, 0.01f);
    // nothing to observe on the dead component but a clean run; the call was dropped
    SUCCEED();
}

TEST_F(TimingTest, UnknownMethodNameIsLoggedNotCalled) {
    LogCapture log;
    t->Invoke("Nope", 0.1f);
    // No step is run, so the name is looked up when Invoke is called, not when the delay ends.
    EXPECT_TRUE(log.Contains("Timed"));
    EXPECT_TRUE(log.Contains("Nope"));
    EXPECT_FALSE(t->IsInvoking("Nope"));
}

// ---------------------------------------------------------------- routines

class Runner : public Component {
    CORDON_COMPONENT(Runner)
public:
    std::vector<std::string> steps;
    Routine Seconds(float s) {
        // Stands before the first wait, so it shows whether the routine began inside StartRoutine
        // or a frame later.
        steps.push_back("begin@" + std::to_string(world().time().frameCount()));
        co_await WaitForSeconds(s);
        steps.push_back("after@" + std::to_string(world().time().frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("f" + std::to_string(i));
            co_await NextFrame();
        }
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        steps.push_back("real@" + std::to_string(world().time().frameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        steps.push_back("eof@" + std::to_string(world().time().frameCount()));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        steps.push_back("fixed");
    }
    // Takes a pointer so that the wait sees later changes to the flag, which must outlive the
    // routine.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    Routine Forever() {
        // Has no end of its own: it runs until it is stopped or its owner goes.
        while (true) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Throws() {
        // The wait puts the throw into a later frame, so it comes up while the world is stepping
        // and not inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine Chained() {
        RoutineHandle h = StartRoutine(Seconds(0.05f));
        // Waits on the handle of a routine started by the same component. That one has already run
        // up to its own wait by this point.
        co_await WaitForRoutine(h);
        steps.push_back("chained");
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    GameObject* obj = world.CreateObject("R");
    Runner* r = obj->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsWaitResumesOnFirstFrameReachingIt) {
    world.Step(0.01f);  // frame 1
    r->StartRoutine(r->Seconds(0.03f));
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin@1"}));
    world.StepFrames(3, 0.01f);
    // The wait began in frame 1, and three frames of 0.01 bring it to 0.03 in frame 4.
    EXPECT_EQ(r->steps.back(), "after@4");
}

TEST_F(RoutineTest, ZeroWaitStillYieldsAFrame) {
    world.Step(0.01f);
    r->StartRoutine(r->Seconds(0));
    // Only the begin entry is there: even a wait of zero does not go on inside StartRoutine.
    EXPECT_EQ(r->steps.size(), 1u);
    world.Step(0.01f);
    EXPECT_EQ(r->steps.back(), "after@2");
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroButFrameAndRealtimeWaitsGoOn) {
    r->StartRoutine(r->Seconds(0.05f));
    r->StartRoutine(r->Realtime(0.05f));
    r->StartRoutine(r->Frames());
    world.time().SetTimeScale(0);
    world.StepFrames(10, 0.01f);
    EXPECT_NE(std::find(r->steps.begin(), r->steps.end(), "f2"), r->steps.end());
    // Realtime here means the step lengths passed in, without the time scale: five frames of 0.01
    // make 0.05.
    EXPECT_NE(std::find(r->steps.begin(), r->steps.end(), "real@5"), r->steps.end());
    // Searching backwards from position 0 tests whether the entry begins with "after". The begin
    // entry is there and is allowed.
    EXPECT_EQ(std::count_if(r->steps.begin(), r->steps.end(), [](auto& s) { return s.rfind("after", 0) == 0; }), 0);
}

struct Twice : Component {
    CORDON_COMPONENT(Twice)
public:
    std::vector<uint64_t> at;
    Routine Run() {
        co_await WaitForSeconds(0.025f);  // resumes at 0.03 with 0.005 over
        at.push_back(world().time().frameCount());
        co_await WaitForSeconds(0.025f);  // counts from 0.03, so 0.06
        at.push_back(world().time().frameCount());
    }
};

TEST_F(RoutineTest, OvershootIsNotCarriedIntoTheNextWait) {
    auto* tw = obj->AddComponent<Twice>();
    tw->StartRoutine(tw->Run());
    world.StepFrames(10, 0.01f);
    // The first wait ends in frame 3, at 0.03. Carrying the extra 0.005 over would make the second
    // due at 0.05, in frame 5 instead of 6.
    EXPECT_EQ(tw->at, (std::vector<uint64_t>{3, 6}));
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaits) {
    r->StartRoutine(r->EndOfFrame());
    r->StartRoutine(r->Fixed());
    // This one step is long enough to hold a fixed update as well as the end of the frame, so both
    // routines finish in it.
    world.Step(0.02f);
    EXPECT_NE(std::find(r->steps.begin(), r->steps.end(), "eof@1"), r->steps.end());
    EXPECT_NE(std::find(r->steps.begin(), r->steps.end(), "fixed"), r->steps.end());
}

TEST_F(RoutineTest, StopByHandleAndIsRunning) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    EXPECT_TRUE(h.IsRunning());
    world.StepFrames(2, 0.01f);
    r->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    // Counted after the stop, so any tick in the next three frames would change it.
    const size_t n = r->steps.size();
    world.StepFrames(3, 0.01f);
    EXPECT_EQ(r->steps.size(), n);
}

TEST_F(RoutineTest, StopAllOnComponentAndPredicateWait) {
    bool flag = false;
    RoutineHandle a = r->StartRoutine(r->Until(&flag));
    RoutineHandle b = r->StartRoutine(r->Forever());
    world.Step(0.01f);
    r->StopAllRoutines();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    // The earlier Until was stopped and can't finish, so an "until" at the end of steps has to
    // come from this one.
    RoutineHandle c = r->StartRoutine(r->Until(&flag));
    world.Step(0.01f);
    EXPECT_TRUE(c.IsRunning());
    flag = true;
    world.Step(0.01f);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(r->steps.back(), "until");
}

TEST_F(RoutineTest, RoutinesDieWithObjectDeactivationNotComponentDisable) {
    RoutineHandle h = r->StartRoutine(r->Forever());
    // Switching off the component leaves its routines running; switching off the object, below,
    // ends them at once, without a step.
    r->SetEnabled(false);
    world.Step(0.01f);
    EXPECT_TRUE(h.IsRunning());
    obj->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Both are switched back on, so what follows starts from a normal state and depends on the
    // object alone.
    r->SetEnabled(true);
    obj->SetActive(true);
    LogCapture log;
    obj->SetActive(false);
    // The start is refused, and the handle that comes back reads as not running.
    EXPECT_FALSE(r->StartRoutine(r->Forever()).IsRunning());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, RoutinesDieWithDestroyedObjectAndHandleOutlivesWorld) {
    // Declared outside the block so that it is still there after the inner world is gone.
    RoutineHandle h;
    {
        World w;
        auto* rr = w.CreateObject("X")->AddComponent<Runner>();
        h = rr->StartRoutine(rr->Forever());
        EXPECT_TRUE(h.IsRunning());
        w.Destroy(&rr->gameObject());
        // The component is still in memory until the step below, but its object is already marked,
        // so no new routine may start on it.
        EXPECT_FALSE(rr->StartRoutine(rr->Forever()).IsRunning());  // doomed object: refused
        w.Step(0.01f);
        EXPECT_FALSE(h.IsRunning());
        auto* other = w.CreateObject("Y")->AddComponent<Runner>();
        // The handle is reused for a routine that is still running when its world is destroyed.
        h = other->StartRoutine(other->Forever());
    }
    EXPECT_FALSE(h.IsRunning());  // its world is gone
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    RoutineHandle h = r->StartRoutine(r->Throws());
    // The routine throws when it resumes, and the exception must not come out of StepFrames: it
    // ends that one routine and leaves a log line.
    world.StepFrames(2, 0.01f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(RoutineTest, WaitForAnotherRoutine) {
    r->StartRoutine(r->Chained());
    // The inner wait of 0.05 ends in frame 5. The remaining frames leave room for the outer
    // routine to resume.
    world.StepFrames(8, 0.01f);
    EXPECT_EQ(r->steps.back(), "chained");
}

struct Counts {
    int early = 0, late = 0;
};
// The systems are built from a World alone, so the test hands them its counters through this
// pointer. It must be set before the first step.
Counts* counts = nullptr;

struct EarlySystem : WorldSystem {
    explicit EarlySystem(World&) {}
    int Priority() const override { return -10; }
    void BeginFrame(World&) override { ++counts->early; }
};
// Makes a system that sorts before it while the frame's systems are running.
struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    int Priority() const override { return 10; }
    void BeginFrame(World& w) override {
        ++counts->late;
        // Makes the system in the first frame and finds the same one afterwards, so there is a
        // single EarlySystem to count.
        w.System<EarlySystem>();
    }
};

TEST(WorldSystems, ASystemMadeDuringAPhaseJoinsFromTheNextOneAndRunsNoOtherTwice) {
    Counts c;
    counts = &c;
    World world;
    world.System<LateSystem>();
    // The new system sorts ahead of the running one, so the list shifts under the walk. Going on
    // by position would meet LateSystem again, which is why late must be exactly 1.
    world.Step(1.0f / 60);
    EXPECT_EQ(c.late, 1);
    EXPECT_EQ(c.early, 0);
    world.Step(1.0f / 60);
    EXPECT_EQ(c.late, 2);
    EXPECT_EQ(c.early, 1);
    // Cleared because c ends with this test and the pointer does not.
    counts = nullptr;
}

}  // namespace
}  // namespace cordon
