// Animator state machine: transitions, events at the frame their time is
// crossed, Play and CrossFade, and the JSON controller format.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

// Records which frame each animation event reached it in.
class EventSink : public Component {
    // Lets the component be added with AddComponent in the fixture. Events are looked up on the
    // animator's own object, so this component and the Animator have to sit on the same
    // GameObject.
    CORDON_COMPONENT(EventSink)
public:
    // One entry per call, in call order, so a test can check the order and the number of events as
    // well as the frames.
    std::vector<std::string> calls;
    // The animator finds its handlers by the names given here, which must match the function names
    // in the controller's events. A handler left out would be logged as having no receiver.
    void Describe(FieldVisitor& v) override {
        v.Method("Tick", this, &EventSink::Tick);
        v.Method("Release", this, &EventSink::Release);
    }
    // Reads the frame count at the moment of the call, so an event fired during the first Step is
    // recorded with @1.
    void Tick() { calls.push_back("Tick@" + std::to_string(world().time().frameCount())); }
    void Release(int power) {
        calls.push_back("Release(" + std::to_string(power) + ")@" + std::to_string(world().time().frameCount()));
    }
};

using Calls = std::vector<std::string>;

// Builds one small controller for the tests: Idle and Run switch on a Bool, ThrowObject can be
// entered from any state by a trigger and leaves by time alone. Idle comes first and no default is
// named, so it is the state the animator starts in.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // The argument of the Release event. Its kind must be Int to suit the int parameter of
        // EventSink::Release.
        HandlerArg three;
        three.kind = ArgKind::Int;
        three.i = 3;
        // Each Event belongs to the State before it, and each When or ExitTime to the Transition
        // before it, so the order of the calls carries meaning. Event and exit times are
        // normalised: 0.5 in the half-second ThrowObject is 0.25 s after its start.
        controller = AnimatorControllerBuilder("Activist")
                         .Bool("Run")
                         .Trigger("Throw")
                         .State("Idle", 1, true)
                         .Event(0, "Tick")
                         .State("Run", 0.5f, true)
                         .State("ThrowObject", 0.5f)
                         .Event(0.5f, "Release", three)
                         .Transition("Idle", "Run")
                         .When("Run", ConditionMode::If)
                         .Transition("Run", "Idle")
                         .When("Run", ConditionMode::IfNot)
                         .Transition(std::string(AnimatorController::kAnyState), "ThrowObject")
                         .When("Throw", ConditionMode::If)
                         .Transition("ThrowObject", "Idle")
                         .ExitTime(1)
                         .Build();
        obj = world.CreateObject("Activist");
        sink = obj->AddComponent<EventSink>();
        anim = obj->AddComponent<Animator>();
        // Starts the state machine in Idle. Events need a Step to fire, so the sink is still empty
        // when a test body begins.
        anim->SetController(controller);
    }

    World world;
    std::shared_ptr<AnimatorController> controller;
    // These three are plain pointers to things made through world and are valid only as long as it
    // lives.
    GameObject* obj;
    EventSink* sink;
    Animator* anim;
};

TEST_F(AnimatorTest, LoopingEventFiresOnTheFrameEachLoopIsCrossed) {
    // 0.25 s frames on a 1 s loop with an event at 0: entry includes time 0,
    // then 1.0 and 2.0 are reached exactly at the end of frames 4 and 8.
    world.StepFrames(9, 0.25f);
    // Frame 1 covers 0 to 0.25 and includes its start because the state was just entered. Later
    // frames count only their end, or the event at 1.0 would fire in both frame 4 and frame 5.
    EXPECT_EQ(sink->calls, (Calls{"Tick@1", "Tick@4", "Tick@8"}));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 2.25f);

    // A long frame that spans two loops fires twice.
    sink->calls.clear();
    // Time goes from 2.25 to 4.25, crossing the loop starts at 3 and 4, so two calls carry the
    // same frame number.
    anim->speed = 8;  // 2 normalised units in one 0.25 s frame
    world.Step(0.25f);
    EXPECT_EQ(sink->calls, (Calls{"Tick@10", "Tick@10"}));
}

// Two ways of holding the animator still, each for four frames, with the time expected to stay at
// the 0.25 reached by the first step.
TEST_F(AnimatorTest, StandsStillAtTimeScaleZeroAndWhileDisabled) {
    world.Step(0.25f);
    world.time().SetTimeScale(0);
    world.StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    world.time().SetTimeScale(1);
    anim->SetEnabled(false);
    world.StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    // Unlike deactivating the whole object, which sends the state machine back to its default
    // state with its parameters cleared.
    anim->SetEnabled(true);  // only paused: state and time kept
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

// Each Step takes at most one transition here, and the new state starts at time 0 at the end of
// that step. Its first stretch of time comes with the next frame, which is why the frames have to
// be counted with care.
TEST_F(AnimatorTest, BoolAndTriggerTransitionsWithExitTime) {
    anim->SetBool("Run", true);
    world.Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);  // entered at the end of the step

    // The any-state transition applies from Run too, and wins although Run has no transition to
    // ThrowObject of its own.
    anim->SetTrigger("Throw");
    world.Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "ThrowObject");
    // The trigger was consumed: the any-state transition does not restart it.
    world.Step(0.125f);
    // Two steps of 0.125 s in a 0.5 s state give 0.25 and then 0.5. This is the fourth frame of
    // the test, hence the @4 in the record below.
    world.Step(0.125f);  // 0.5 normalised: the release frame
    EXPECT_EQ(sink->calls.back(), "Release(3)@4");
    EXPECT_EQ(anim->currentStateName(), "ThrowObject");
    // Adds 0.25 s, or 0.5 normalised, to reach exactly 1.0. The transition has no condition, so
    // the time alone triggers it.
    world.Step(0.25f);  // reaches its exit time 1.0 and leaves for Idle
    EXPECT_EQ(anim->currentStateName(), "Idle");
    world.Step(0.1f);  // Idle has its own transition: Run is still set
    EXPECT_EQ(anim->currentStateName(), "Run");
}

TEST_F(AnimatorTest, PlayAndCrossFadeSwitchAtOnce) {
    // Play needs no Step to change the state. It starts at half the length, exactly on the Release
    // event, to show that the starting point counts as crossed.
    anim->Play("ThrowObject", -1, 0.5f);
    EXPECT_EQ(anim->currentStateName(), "ThrowObject");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // 0.125 s of a 0.5 s state is 0.25 normalised.
    world.Step(0.125f);  // 0.5 -> 0.75: entry includes 0.5
    EXPECT_EQ(sink->calls, (Calls{"Release(3)@1"}));

    // The blend time is a fraction of the state being left: 0.1 of 0.5 s is 0.05 s. The step of
    // 0.04 s ends inside it, and the further 0.02 s makes 0.06 s and ends it.
    anim->CrossFade("Run", 0.1f);  // 0.1 of ThrowObject's 0.5 s
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_TRUE(anim->IsInTransition());
    world.Step(0.04f);
    EXPECT_TRUE(anim->IsInTransition());
    world.Step(0.02f);
    // The current state is Run from the start of the blend, but its own transition to Idle waits
    // until the blend has ended, although its condition holds all along.
    EXPECT_FALSE(anim->IsInTransition());
    // Run has no Run flag: it goes back to Idle now that the blend is over.
    world.Step(0.02f);
    EXPECT_EQ(anim->currentStateName(), "Idle");

    LogCapture log;
    // An unknown state name is logged and leaves the current state as it was.
    anim->Play("Nowhere");
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_TRUE(log.Contains("'Nowhere' could not be found"));
}

TEST_F(AnimatorTest, EventsWithoutReceiverAndUnknownParametersAreReported) {
    LogCapture log;
    // The message names both the object and the function, so a missing handler can be found in a
    // scene with many animators.
    anim->FireEvent("NoSuchHandler");
    EXPECT_TRUE(log.Contains("Activist"));
    EXPECT_TRUE(log.Contains("'NoSuchHandler' has no receiver"));
    anim->SetBool("Fly", true);
    EXPECT_TRUE(log.Contains("parameter 'Fly' does not exist"));
    // The parameter exists but is a Bool. The call must log the mismatch and leave the value
    // alone, not turn 1 into true.
    anim->SetFloat("Run", 1);  // wrong type
    EXPECT_TRUE(anim->GetBool("Run") == false);
    EXPECT_TRUE(log.Contains("is a Bool, not a Float"));
}

// Going inactive and active again drops the state and the parameter values at once, with no Step
// between. Clearing Run matters, since otherwise the next Step would lead straight back to Run.
TEST_F(AnimatorTest, DeactivatingTheObjectResetsTheStateMachine) {
    anim->SetBool("Run", true);
    world.Step(0.1f);
    ASSERT_EQ(anim->currentStateName(), "Run");
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Run"));
}

// With no controller there is nothing to check names against, so a parameter is stored when first
// set and Play takes the given name as the current state. Code that drives such an object can
// still be tested by reading both back.
TEST(AnimatorStandIn, WithoutControllerRecordsParametersAndPlayedState) {
    World world;
    auto* a = world.CreateObject("Door")->AddComponent<Animator>();
    a->SetBool("automaticSlidingDoorOpen_bool", true);
    a->Play("PanelClose");
    world.Step(0.1f);
    EXPECT_TRUE(a->GetBool("automaticSlidingDoorOpen_bool"));
    EXPECT_EQ(a->currentStateName(), "PanelClose");
}

// ---------------------------------------------------------------- data

TEST(AnimatorControllerData, LoadsByNameFromTheDirectory) {
    test::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before Find reads it.
    std::ofstream(dir.Path() / "Door.json") << R"({
        "parameters": [{"name": "Open", "type": "Bool"}],
        "defaultState": "Closed",
        "states": [{"name": "Closed", "length": 1, "loop": true},
                   {"name": "Opening", "length": 0.5,
                    "events": [{"time": 1.0, "function": "Opened", "string": "left"}]}],
        "transitions": [{"from": "Closed", "to": "Opening",
                         "conditions": [{"parameter": "Open", "mode": "If"}]}]
    })";
    World world;
    auto& sys = world.System<AnimatorSystem>();
    sys.SetDirectory(dir.Path());
    auto* a = world.CreateObject("Door")->AddComponent<Animator>();
    // Find takes the bare name and adds the directory and the .json ending.
    a->SetController(sys.Find("Door"));
    ASSERT_NE(a->runtimeController(), nullptr);
    EXPECT_EQ(a->currentStateName(), "Closed");
    // The kind of the argument follows from the key used in the event: "string" gives
    // ArgKind::String.
    const auto& ev = a->runtimeController()->FindState("Opening")->events.at(0);
    EXPECT_EQ(ev.argument.kind, ArgKind::String);
    EXPECT_EQ(ev.argument.s, "left");
    a->SetBool("Open", true);
    world.Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Opening");
}

// Every message must name the file and the place in it, such as states[0].length, so that someone
// editing the data can go straight to the entry.
TEST(AnimatorControllerData, BrokenFilesNameTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The rows cover a missing field, a wrong type, a value out of range, a reference to a state
    // that is not there, an unknown type name, a condition that does not suit its parameter and
    // text cut short.
    const Case cases[] = {
        {R"({"states": [{"name": "A"}]})", "states[0].length: missing"},
        {R"({"states": [{"name": "A", "length": "long"}]})", "states[0].length: wrong type"},
        {R"({"states": [{"name": "A", "length": 0}]})", "length must be above 0"},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "transitions[0]: to 'B' is not a state"},
        {R"({"parameters": [{"name": "P", "type": "Colour"}], "states": [{"name": "A", "length": 1}]})",
         "parameters[0].type: unknown parameter type 'Colour'"},
        {R"({"parameters": [{"name": "P", "type": "Float"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]})",
         "condition mode does not suit parameter 'P'"},
        {R"({"states": [)", "parse error at line 1"},
    };
    for (const Case& c : cases) {
        // New for each row, so a message from an earlier row cannot satisfy the checks.
        std::string error;
        // Parse works on the text it is given; the path serves only as the start of the message.
        EXPECT_EQ(AnimatorController::Parse(c.json, "data/animators/Bad.json", &error), nullptr) << c.json;
        EXPECT_NE(error.find("data/animators/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    World world;
    LogCapture log;
    world.System<AnimatorSystem>().SetDirectory("/nonexistent");
    // A controller that cannot be opened gives null and a log line with the full path tried.
    EXPECT_EQ(world.System<AnimatorSystem>().Find("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/Missing.json: cannot open"));
}

TEST(AnimatorControllerData, NamesThatLeaveTheFolderAreRefusedBeforeAnyFileIsRead) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "animators");
    const char* valid = R"({"states": [{"name": "A", "length": 1}]})";
    // A valid controller, placed where "../Outside" would lead. A null result for that name
    // therefore cannot come from a missing or broken file.
    std::ofstream(dir.Path() / "Outside.json") << valid;
    World world;
    LogCapture log;
    auto& sys = world.System<AnimatorSystem>();
    sys.SetDirectory(dir.Path() / "animators");
    for (const char* name : {"../Outside", "/tmp/Outside", "..", ""}) {
        EXPECT_EQ(sys.Find(name), nullptr) << name;
        // The names differ and are quoted in the message, so one shared log still shows that each
        // was refused by the check of the name itself.
        EXPECT_TRUE(log.Contains(std::string("'") + name + "' is not an animator controller name")) << name;
    }
}

}  // namespace
}  // namespace cordon

namespace cordon {
namespace {

// A state's local position: reached in a straight line over the blend into
// the state, at once without one; states without one leave the object be.
TEST(AnimatorPose, StatesMoveTheirObjectOverTheBlend) {
    std::string error;
    // Open is both a parameter and a state; the two kinds of name do not clash. The states are 1 s
    // long, so a duration of 1 makes a blend of one second.
    auto c = AnimatorController::Parse(R"({
        "parameters": [{"name": "Open", "type": "Bool"}],
        "states": [{"name": "Closed", "length": 1, "loop": true, "localPosition": [0, 0, 0]},
                   {"name": "Open", "length": 1, "loop": true, "localPosition": [-4, 0, 0]},
                   {"name": "Free", "length": 1, "loop": true}],
        "transitions": [
          {"from": "Closed", "to": "Open", "duration": 1, "conditions": [{"parameter": "Open", "mode": "If"}]},
          {"from": "Open", "to": "Closed", "duration": 1, "conditions": [{"parameter": "Open", "mode": "IfNot"}]}]
    })",
                                       "Door.json", &error);
    ASSERT_NE(c, nullptr) << error;
    World world;
    GameObject* door = world.CreateObject("Door");
    // A place that belongs to no state, to show that the default state replaces all three
    // coordinates.
    door->transform().SetLocalPosition({3, 1, 0});
    auto* a = door->AddComponent<Animator>();
    a->SetController(c);
    EXPECT_EQ(door->transform().localPosition(), (Vector3{0, 0, 0})) << "the default state's place at once";
    a->SetBool("Open", true);
    world.Step(0.1f);  // the transition is taken; the blend starts here
    // Ten frames of 0.05 s reach the middle of the blend, halfway from 0 to -4.
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(door->transform().localPosition().x, -2, 1e-3f);
    // Brings the blend to 1.1 s, past its end, and x must stop at -4 instead of running on. The
    // tolerance allows for rounding over many small steps.
    world.StepSeconds(0.6f, 0.05f);
    EXPECT_NEAR(door->transform().localPosition().x, -4, 1e-3f);
    a->SetBool("Open", false);
    world.Step(0.1f);
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(door->transform().localPosition().x, -2, 1e-3f);
    world.StepSeconds(0.6f, 0.05f);
    EXPECT_NEAR(door->transform().localPosition().x, 0, 1e-3f);
    // A fade of length 0 enters Free at once. Free has no position, so one set by other code
    // afterwards must survive the steps.
    a->CrossFade("Free", 0);
    door->transform().SetLocalPosition({5, 0, 0});
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(door->transform().localPosition(), (Vector3{5, 0, 0}));

    // A position needs three numbers; two make the whole controller invalid.
    EXPECT_EQ(AnimatorController::Parse(R"({"states": [{"name": "A", "length": 1, "localPosition": [1, 2]}]})",
                                        "Bad.json", &error),
              nullptr);
    EXPECT_NE(error.find("states[0].localPosition"), std::string::npos) << error;
}

}  // namespace
}  // namespace cordon
