// The world's lock: what a frame defers and what it refuses, named by the
// call and the component that made it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon {
namespace {

// Runs `act` in the phase it is told, once.
class Caller : public Component {
    CORDON_COMPONENT(Caller)
public:
    enum class When { Start, FixedUpdate, Update, LateUpdate, Routine, DelayedCall };
    When when = When::Update;
    // Act() empties this before calling it, so it runs once however many frames follow.
    std::function<void(Caller&)> act;
    void Start() override {
        if (when == When::Start) Act();
        // The body waits a frame before acting, so act runs from the resumed routine and not from
        // inside Start. Acting before the wait would put the call inside Start instead.
        if (when == When::Routine) StartRoutine(InARoutine());
        if (when == When::DelayedCall) Invoke("act", 0, [this] { Act(); });
    }
    void FixedUpdate() override {
        if (when == When::FixedUpdate) Act();
    }
    void Update() override {
        if (when == When::Update) Act();
    }
    void LateUpdate() override {
        if (when == When::LateUpdate) Act();
    }
    Routine InARoutine() {
        co_await NextFrame();
        Act();
    }
    void Act() {
        // The exchange clears act before the call. Anything act sets off that comes back here
        // finds it empty, and so do later frames, which is what lets the tests expect exactly one
        // refusal over several steps.
        if (auto a = std::exchange(act, nullptr)) a(*this);
    }
};

struct Tally {
    int updates = 0, disables = 0, destroys = 0;
};

class Counter : public Component {
    CORDON_COMPONENT(Counter)
public:
    Tally own;
    // Whatever is put here must stay alive for as long as the component can still be updated,
    // disabled or destroyed.
    Tally* tally = &own;  // outside, to read it once the component is freed
    void Update() override { ++tally->updates; }
    void OnDisable() override { ++tally->disables; }
    void OnDestroy() override { ++tally->destroys; }
};

class Probe : public WorldSystem {
public:
    explicit Probe(World&) {}
    int renders = 0;
    std::function<void(World&)> onRender;
    void Render(World& w) override {
        // Counted before onRender runs, so a frame whose callback is refused still adds exactly
        // one.
        ++renders;
        // Cleared before the call, as in Caller::Act, so a step made from inside could not run the
        // same callback again.
        if (auto f = std::exchange(onRender, nullptr)) f(w);
    }
};

// One refusal: the error names the call and the caller, and debug builds'
// assertion fires with the same words.
void ExpectRefused(const LogCapture& log, const ScopedAssertHandler& asserts, const std::string& call,
                   const std::string& caller) {
    // ASSERT leaves this helper when the count is wrong, so front() below is not reached with an
    // empty list. The calling test itself goes on.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines().front();
    EXPECT_NE(line.find(call + " refused: called from " + caller), std::string::npos) << line;
#ifdef NDEBUG
    EXPECT_TRUE(asserts.Messages().empty());
#else
    ASSERT_EQ(asserts.Messages().size(), 1u);
    // The search runs from the assertion's text into the log line, so the line may carry more
    // around it but must contain those words unchanged.
    EXPECT_NE(line.find(asserts.Messages().front()), std::string::npos) << asserts.Messages().front();
#endif
}

// Each case runs two frames: the first with act empty, the second with the forbidden call made
// from Update. The frame must then finish as if the call had not been there.
TEST(WorldLock, CallsThatWouldStepOrFreeTheWorldAreRefusedFromUpdate) {
    struct Case {
        const char* call;
        std::function<void(World&)> act;
        std::function<void(World&)> unchanged;  // what shows it did nothing
    };
    // StepFrames and StepSeconds are expected to be refused under the name World::Step. For the
    // system case, the reference that comes back must be the old Probe: its count is set to -100
    // during Update, and the Render later in that frame brings it to -99. A fresh Probe in its
    // place would not show -99.
    const Case cases[] = {
        {"World::Step", [](World& w) { w.Step(0.01f); }, [](World& w) { EXPECT_EQ(w.time().frameCount(), 2u); }},
        {"World::Step", [](World& w) { w.StepFrames(3, 0.01f); },
         [](World& w) { EXPECT_EQ(w.time().frameCount(), 2u); }},
        {"World::Step", [](World& w) { w.StepSeconds(1, 0.01f); },
         [](World& w) { EXPECT_EQ(w.time().frameCount(), 2u); }},
        {"World::DestroyAllExceptSurvivors", [](World& w) { w.DestroyAllExceptSurvivors(); },
         [](World& w) { EXPECT_NE(w.Find("Bystander"), nullptr); }},
        {"World::InstallSystem (replacing a system)",
         [](World& w) { w.InstallSystem(std::make_unique<Probe>(w)).renders = -100; },
         [](World& w) { EXPECT_EQ(w.System<Probe>().renders, -99); }},  // the old one, rendered since
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        World world;
        world.System<Probe>();
        Counter* bystander = world.CreateObject("Bystander")->AddComponent<Counter>();
        Caller* caller = world.CreateObject("Caller")->AddComponent<Caller>();
        world.Step(0.01f);
        caller->act = [&](Caller& self) { c.act(self.world()); };
        // Capturing starts after the first frame, so the single expected line can come only from
        // the second.
        LogCapture log;
        ScopedAssertHandler asserts;
        world.Step(0.01f);
        ExpectRefused(log, asserts, c.call, "Update of Caller on 'Caller'");
        c.unchanged(world);
        // One update for each of the two frames: the refused call neither ran an extra one nor cut
        // the walk short.
        EXPECT_EQ(bystander->own.updates, 2);
    }
}

TEST(WorldLock, TheRefusalNamesThePhaseAndTheComponentItCameFrom) {
    const std::pair<Caller::When, const char*> cases[] = {
        {Caller::When::Start, "Start of Caller on 'Caller'"},
        {Caller::When::FixedUpdate, "FixedUpdate of Caller on 'Caller'"},
        {Caller::When::LateUpdate, "LateUpdate of Caller on 'Caller'"},
        {Caller::When::Routine, "a routine of Caller on 'Caller'"},
        {Caller::When::DelayedCall, "a delayed call of Caller on 'Caller'"},
    };
    for (const auto& [when, caller] : cases) {
        SCOPED_TRACE(caller);
        World world;
        Caller* c = world.CreateObject("Caller")->AddComponent<Caller>();
        c->when = when;
        c->act = [](Caller& self) { self.world().Step(0.01f); };
        LogCapture log;
        ScopedAssertHandler asserts;
        // Three frames leave room for the late cases. The routine, for example, starts in Start
        // and acts only after waiting a frame. Act still happens once, so one log line is
        // expected, not three.
        world.StepFrames(3, 0.02f);
        ExpectRefused(log, asserts, "World::Step", caller);
    }
    // A system's phase, with no component running.
    World world;
    // The call comes from the system itself, so the refusal has to name the phase in place of a
    // component.
    world.System<Probe>().onRender = [](World& w) { w.Step(0.01f); };
    LogCapture log;
    ScopedAssertHandler asserts;
    world.Step(0.01f);
    ExpectRefused(log, asserts, "World::Step", "the frame's Render");
}

// Unlike a step, this call is not refused inside a frame. It takes effect in two parts: the object
// can't be found any more at once, and its memory goes by the end of the frame.
TEST(WorldLock, DestroyImmediateSilentlyInsideAFrameWaitsForTheDeferredDestroys) {
    World world;
    Caller* caller = world.CreateObject("Caller")->AddComponent<Caller>();
    GameObject* target = world.CreateObject("Target");
    Tally seen;
    target->AddComponent<Counter>()->tally = &seen;
    const Handle<GameObject> handle(target);
    world.Step(0.01f);
    bool goneDuringTheFrame = false;
    caller->act = [&](Caller& self) {
        self.world().DestroyImmediateSilently(target);
        // Stored here and checked after the step, because by then the object would be gone in
        // either case.
        goneDuringTheFrame = self.world().Find("Target") == nullptr;
        EXPECT_TRUE(handle);  // not freed yet: the walk may still reach it
    };
    LogCapture log;
    world.Step(0.01f);
    EXPECT_TRUE(goneDuringTheFrame);
    // The same handle was still set inside Update, so the object was freed between that call and
    // the end of the step.
    EXPECT_FALSE(handle);
    // Skipped by the rest of the frame, and silent: no disable or destroy step.
    EXPECT_EQ(seen.updates, 1);
    // Both counts only go up, so a sum of zero means neither callback ran.
    EXPECT_EQ(seen.disables + seen.destroys, 0);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(WorldLock, ASpawnBackingOutDuringAFrameIsFreedAtOnce) {
    // What a failed template does: objects made in the frame, in an open
    // batch, nothing awoken; no walk holds them.
    World world;
    Caller* caller = world.CreateObject("Caller")->AddComponent<Caller>();
    world.Step(0.01f);
    Handle<GameObject> made;
    caller->act = [&](Caller& self) {
        World& w = self.world();
        // The open batch is what sets this case apart from the test above: Half and Child are made
        // and dropped before EndBatch, so they are not awoken.
        w.BeginBatch();
        GameObject* root = w.CreateObject("Half");
        w.CreateObject("Child", &root->transform())->AddComponent<Counter>();
        // Taken before the destroy, since root must not be used after it.
        made.Reset(root);
        w.DestroyImmediateSilently(root);
        w.EndBatch();
        // Checked while still inside Update. Had the free been put off to the end of the frame,
        // the handle would still be set here.
        EXPECT_FALSE(made);
    };
    world.Step(0.01f);
    EXPECT_FALSE(made);
    // Caller is the one object left, so Child went together with its parent.
    EXPECT_EQ(world.Objects().size(), 1u);
}

TEST(WorldLock, BetweenFramesTheSameCallsRunAtOnce) {
    World world;
    world.System<Probe>();
    // The world is not stepping here, so the replacement that is refused from Update goes through,
    // and the reference is to the new Probe.
    Probe& second = world.InstallSystem(std::make_unique<Probe>(world));
    world.Step(0.01f);
    EXPECT_EQ(second.renders, 1);  // the replaced one is out of the frame
    Tally seen;
    world.CreateObject("Gone")->AddComponent<Counter>()->tally = &seen;
    world.Step(0.01f);
    world.DestroyAllExceptSurvivors();
    EXPECT_EQ(world.Find("Gone"), nullptr);
    // This route does run OnDestroy, unlike DestroyImmediateSilently. The count is read from seen
    // because the component is gone by now.
    EXPECT_EQ(seen.destroys, 1);
    EXPECT_FALSE(world.IsLocked());
}

#ifndef NDEBUG
// No ScopedAssertHandler is in place, so the assertion is left to end the process. EXPECT_DEATH
// runs the step in a child process and matches the text against what it wrote to stderr.
TEST(WorldLockDeathTest, DebugBuildsStopAtTheMistake) {
    World world;
    world.System<Probe>().onRender = [](World& w) { w.Step(0.01f); };
    EXPECT_DEATH(world.Step(0.01f), "World::Step refused: called from the frame's Render");
}
#endif

}  // namespace
}  // namespace cordon
