// Lifecycle order: every test component records the callbacks it receives.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace cordon {
namespace {

// Where every Recorder writes. It is set only while a LifecycleTest exists, so a Recorder used in
// a plain TEST would write through null.
std::vector<std::string>* g_log = nullptr;

// Logs each callback as "id.Callback". A hook runs after its callback's line is added, so whatever
// the hook causes appears later in the log; tests use hooks to destroy or create objects from
// inside a callback.
class Recorder : public Component {
    CORDON_COMPONENT(Recorder)
public:
    std::string id = "r";
    std::function<void(Recorder&)> onAwake, onStart, onUpdate;

    void Awake() override {
        Add("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override {
        Add("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

    void Add(const char* what) { g_log->push_back(id + "." + what); }
};

// Early and Late add no behaviour. They exist to have component names of their own, which the
// execution order in WorldConfig is keyed by.
class Early : public Recorder {
    CORDON_COMPONENT(Early)
};

class Late : public Recorder {
    CORDON_COMPONENT(Late)
};

// Each test's World is a local of the test body and so is gone before this fixture; a callback
// made while the World is torn down still finds the log.
class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_log = &log; }
    ~LifecycleTest() override { g_log = nullptr; }

    // The id is set once AddComponent has returned. Inside a batch no callback has run by then;
    // outside one, Awake and OnEnable are already logged under the default "r".
    template <class T = Recorder>
    T* Make(GameObject* obj, std::string id) {
        T* r = obj->AddComponent<T>();
        r->id = std::move(id);
        return r;
    }
    // Empties the log as it returns it, so each expectation sees only the lines since the last
    // Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, BatchRunsAllCreateStepsThenEnablesInExecutionOrder) {
    WorldConfig config;
    // The components are added as late, mid, early, the reverse of the expected order, so neither
    // creation order nor object order can pass for execution order. The plain Recorder is not
    // listed and lands between -100 and 100.
    config.executionOrder = {{"Early", -100}, {"Late", 100}};
    World world(config);
    world.BeginBatch();
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    // ids are set after AddComponent; the batch has not run anything yet
    Make<Late>(a, "late");
    Make<Recorder>(a, "mid");
    Make<Early>(b, "early");
    EXPECT_TRUE(log.empty());
    world.EndBatch();
    EXPECT_EQ(Take(),
              (Lines{"early.Awake", "mid.Awake", "late.Awake", "early.OnEnable", "mid.OnEnable", "late.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"early.Start", "mid.Start", "late.Start", "early.FixedUpdate", "mid.FixedUpdate",
                             "late.FixedUpdate", "early.Update", "mid.Update", "late.Update", "early.LateUpdate",
                             "mid.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsBeforeFirstFixedStepAndOnlyOnce) {
    World world;
    world.BeginBatch();
    Make(world.CreateObject("A"), "a");
    world.EndBatch();
    Take();
    world.Step(0.01f);  // no fixed step yet
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    // The two frames of 0.01 s add up to one fixed step, which runs now; Start already ran in the
    // frame without one and must not repeat.
    world.Step(0.01f);
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AddComponentOutsideBatchRunsCreateAndEnableAtOnce) {
    World world;
    GameObject* a = world.CreateObject("A");
    Make(a, "x");  // the id is set after Awake ran, so it reads as "r"
    EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyedDuringCreateGetsNothingMoreButFinishesItsMethod) {
    World world;
    world.BeginBatch();
    GameObject* a = world.CreateObject("A");
    Recorder* dup = Make(a, "dup");
    bool finished = false;
    dup->onAwake = [&](Recorder& self) {
        // Destroys the component, not its object, so "other" on the same object lives on. The flag
        // set afterwards shows that Awake is not cut short.
        self.world().Destroy(&self);
        finished = true;
    };
    Make(a, "other");
    world.EndBatch();
    world.StepFrames(2, 0.02f);
    EXPECT_TRUE(finished);
    // Awake is the only line allowed for "dup": having never been enabled, it gets no OnDisable or
    // OnDestroy either.
    for (const auto& l : log) {
        if (l.rfind("dup.", 0) == 0) { EXPECT_EQ(l, "dup.Awake"); }
    }
    EXPECT_EQ(a->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    World world;
    world.BeginBatch();
    GameObject* a = world.CreateObject("A");
    a->SetActive(false);
    Make(a, "a");
    world.EndBatch();
    world.Step(0.02f);
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    a->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable"}));
    // Awake ran on the first activation and does not run again. Start is still owed, because no
    // frame passed while the object was active.
    a->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    World world;
    world.BeginBatch();
    GameObject* a = world.CreateObject("A");
    Recorder* r = Make(a, "a");
    // Unlike an inactive object, a disabled component on an active object still gets its Awake;
    // OnEnable and Start wait for the switch.
    r->SetEnabled(false);
    world.EndBatch();
    EXPECT_EQ(Take(), (Lines{"a.Awake"}));
    world.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    world.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadEmpty) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* child = world.CreateObject("Child", &a->transform());
    Make(child, "c");
    Recorder* r = Make(a, "a");
    Handle<GameObject> ha(a);
    Handle<Recorder> hr(r);
    world.Step(0.02f);
    Take();
    r->onUpdate = [&](Recorder& self) {
        self.world().Destroy(&self.gameObject());
        self.Add("after-destroy");  // the running method finishes
    };
    // The frame runs the Update and then the deferred destruction before Step returns. From here
    // on `a`, `child` and `r` must not be used, only the handles.
    world.Step(0.02f);
    auto lines = Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a.after-destroy"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "c.OnDestroy"), lines.end());
    // The child goes with its parent and before it, so the parent's OnDestroy is the last line of
    // the frame.
    EXPECT_EQ(lines.back(), "a.OnDestroy");
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hr);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    World world;
    Recorder* spawner = Make(world.CreateObject("S"), "s");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder& self) {
        // Without this flag the hook would make another "N" in every frame.
        if (spawned) return;
        spawned = true;
        Recorder* n = self.world().CreateObject("N")->AddComponent<Recorder>();
        n->id = "n";
    };
    world.Step(0.02f);
    auto lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "n.Update"), 0);
    world.Step(0.02f);
    lines = Take();
    EXPECT_EQ(lines[0], "n.Start");
}

// Counts in its own fields instead of the shared log, so it works in tests without the fixture.
struct Counter : Component {
    CORDON_COMPONENT(Counter)
public:
    int fixed = 0, updates = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
};

struct Marker : Component {
    CORDON_COMPONENT(Marker)
};

TEST(FrameLoop, FixedStepsFollowScaledTimeWithCap) {
    WorldConfig config;
    config.fixedDeltaTime = 0.02f;
    config.maxFixedSteps = 3;
    // Kept above the 0.5 s frame below, so that the cap on fixed steps is what limits that frame
    // and not the cap on its length.
    config.maximumDeltaTime = 1.0f;
    World world(config);
    auto* c = world.CreateObject("C")->AddComponent<Counter>();
    world.StepFrames(10, 0.01f);  // 0.1 s
    EXPECT_EQ(c->fixed, 5);
    world.Step(0.5f);  // would be 25 steps; capped
    EXPECT_EQ(c->fixed, 8);
    world.time().SetTimeScale(0);
    world.StepFrames(10, 0.05f);
    // The 22 steps beyond the cap were dropped, not saved up: otherwise these frames would run
    // them even with time stopped.
    EXPECT_EQ(c->fixed, 8);
    // Update runs once per frame whatever the time scale: 10 + 1 + 10.
    EXPECT_EQ(c->updates, 21);
    EXPECT_EQ(world.time().deltaTime(), 0.0f);
    world.time().SetTimeScale(2);
    world.Step(0.02f);
    // At double speed 0.02 s counts as 0.04 s, which is two steps: 8 + 2.
    EXPECT_EQ(c->fixed, 10);
}

TEST(Find, ByNamePathTagAndTypeInSceneOrder) {
    World world;
    GameObject* root = world.CreateObject("Root");
    GameObject* a = world.CreateObject("A", &root->transform());
    GameObject* b = world.CreateObject("A");
    // Tagged in the opposite order to the scene, so a search that went by tagging order would
    // return `b`.
    b->SetTag("Player");
    a->SetTag("Player");
    a->AddComponent<Marker>();
    b->AddComponent<Marker>();
    EXPECT_EQ(world.Find("A"), a);
    EXPECT_EQ(world.Find("Root/A"), a);
    // A leading slash matches from the top level only, which passes over Root/A.
    EXPECT_EQ(world.Find("/A"), b);
    EXPECT_EQ(world.FindWithTag("Player"), a);
    EXPECT_EQ(world.FindObjectOfType<Marker>(), a->GetComponent<Marker>());
    // Switches off `a` through its parent, without touching its own flag; the ordinary searches
    // then move on to `b`.
    root->SetActive(false);
    EXPECT_EQ(world.Find("A"), b);
    EXPECT_EQ(world.FindWithTag("Player"), b);
    EXPECT_EQ(world.FindByPathIncludingInactive("Root/A"), a);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 0u);
}

}  // namespace
}  // namespace cordon

namespace cordon {
namespace {

TEST_F(LifecycleTest, ObjectDestroyedDuringItsCreateStepNeverStarts) {
    World world;
    world.BeginBatch();
    GameObject* a = world.CreateObject("A");
    Recorder* r = Make(a, "a");
    // Here the whole object is destroyed from Awake, not just one component.
    r->onAwake = [](Recorder& self) { self.world().Destroy(&self.gameObject()); };
    world.EndBatch();
    world.Step(0.02f);
    for (const auto& l : log) {
        EXPECT_NE(l, "a.Start");
        EXPECT_NE(l, "a.Update");
    }
    // This search also sees inactive objects, so null means the object is gone and not merely
    // switched off.
    EXPECT_EQ(world.FindByPathIncludingInactive("A"), nullptr);
}

}  // namespace
}  // namespace cordon
