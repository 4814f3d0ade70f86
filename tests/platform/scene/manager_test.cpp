// Scene replacement by the scene manager, and project settings.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/DataFolder.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestComponents.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

using namespace scenetest;

// The name and id are pasted into the JSON unescaped, so neither may hold a quote or a backslash.
// The id becomes the prefix of the recorded events: id "a" shows up in g_events as "a.Update".
std::string OneRecorder(const std::string& object, const std::string& id) {
    return R"({"objects": [ {"name": ")" + object + R"(", "components": [ {"type": "Recorder", "fields": {"id": ")" +
           id + R"("}} ]} ]})";
}

// "Broken" has to be in the list, or its loads would be refused by name before its text is ever
// read. Five quality levels match the minimum that ParseProjectSettings asks of a real file.
ProjectSettings TestSettings() {
    ProjectSettings s;
    s.scenes = {"A", "B", "Broken"};
    for (const char* n : {"Very Low", "Low", "Medium", "High", "Very High"}) s.qualityLevels.push_back({n, true});
    return s;
}

// Each test starts with scene A active, one frame already run, a Keeper object that outlives scene
// changes, and an empty event list. Tests that check g_events rely on that clean start.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : world(MakeWorldConfig(TestSettings())), sm(world.System<SceneManager>()) {}
    void SetUp() override {
        RegisterTestComponents();
        // An empty temporary folder stands in for the default data folder, so these tests work on
        // the scene texts added below and not on real project data.
        sm.SetDataDirectory(dir.Path());
        sm.SetProjectSettings(TestSettings());
        sm.AddSceneText("A", OneRecorder("ObjA", "a"));
        sm.AddSceneText("B", OneRecorder("ObjB", "b"));
        // The text is valid JSON, but the id is the number 5 where Recorder wants a string. The
        // load therefore fails while fields are read, later than a parse error would.
        sm.AddSceneText("Broken", R"({"objects": [ {"name": "ObjX", "components": [ {"type": "Recorder",
            "fields": {"id": 5}} ]} ]})");
        // Called between frames, so A is in place when this returns. It is an ASSERT because no
        // test in the fixture means anything without A.
        ASSERT_TRUE(sm.LoadSceneNow("A"));
        // Survives: made by code, marked like a bootstrapper marks itself.
        GameObject* keep = world.CreateObject("Keeper");
        keep->SetSurvivesLoads(true);
        // AddComponent already records events before the id is assigned here, so those carry no
        // "keep." prefix. The clear at the end of SetUp removes them.
        keep->AddComponent<Recorder>()->id = "keep";
        // Running one frame gets first-frame work out of the way, so a later step of a settled
        // scene records plain updates.
        world.Step(0.02f);
        g_events.clear();
    }
    // Members are built in this order and destroyed in reverse. sm refers to a system inside
    // world, so world must be declared before it, and the folder outlasts the world that was
    // pointed at it.
    test::TempDir dir;
    World world;
    SceneManager& sm;
};

// Follows one load through its stages: 0 on request, then 0.5 and 0.9 after one frame each, and 1
// once the scenes have been swapped.
TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = sm.LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // Cleared before any frame runs, so no step can swap the scenes while the stages are being
    // checked.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Five more frames show that the hold depends on the flag alone and does not run out with
    // time.
    world.StepFrames(5, 0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(sm.ActiveSceneName(), "A");
    EXPECT_NE(world.Find("ObjA"), nullptr);
    EXPECT_TRUE(sm.IsLoading());

    op->allowSceneActivation = true;
    // The seven frames stepped so far have each recorded updates. They are dropped so that the
    // list below holds exactly one frame.
    g_events.clear();
    // One frame is enough, since the load already waits at 0.9. Keeper adds nothing but its
    // Update: a survivor is neither disabled, destroyed nor woken again. ObjB is woken and enabled
    // at the swap, but gets no Update in this frame.
    world.Step(0.02f);
    // The old scene runs its whole last frame; the swap is the frame's last step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update", "keep.Update", "a.OnDisable", "a.OnDestroy", "b.Awake",
                                                  "b.OnEnable"}));
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(sm.ActiveSceneName(), "B");
    EXPECT_EQ(world.Find("ObjA"), nullptr);
    EXPECT_NE(world.Find("ObjB"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_FALSE(sm.IsLoading());
}

// The configured steps replace the default 0.5 and come before the fixed hold at 0.9, one per
// frame. Two steps therefore put 0.9 on the third frame, and the fourth sample shows it holding.
TEST_F(SceneManagerTest, ProgressStepsAreConfigurableAndAwaitable) {
    sm.SetLoadProgressSteps({0.1125f, 0.45f});
    auto op = sm.LoadSceneAsync("B");
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.02f);
        seen.push_back(op->progress());
    }
    // Vector equality compares floats exactly, so progress() has to hand back the configured
    // values themselves, not results of arithmetic on them.
    EXPECT_EQ(seen, (std::vector<float>{0.1125f, 0.45f, 0.9f, 0.9f}));

    // A survivor's routine waiting on the operation resumes once it is done.
    bool resumed = false;
    // The lambda captures nothing, because captures live in the closure object and not in the
    // coroutine's frame. The operation is passed by value, so the suspended routine shares
    // ownership of it; the flag is a reference to a local that outlives both frames stepped below.
    auto wait = [](std::shared_ptr<AsyncOperation> o, bool& flag) -> Routine {
        co_await WaitForOperation(o);
        flag = true;
    };
    // Started on Keeper because ObjA, with its components, is destroyed by the very swap the
    // routine waits for.
    world.Find("Keeper")->GetComponent<Recorder>()->StartRoutine(wait(op, resumed));
    op->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_FALSE(resumed);  // the swap is at the frame's end, after routines
    world.Step(0.02f);
    EXPECT_TRUE(resumed);
}

// True from LoadScene means that the request was accepted, not that the scene is loaded: ObjA can
// still be found until the next step ends. There are no progress stages here, so a single frame
// completes it.
TEST_F(SceneManagerTest, SynchronousLoadTakesEffectAtTheEndOfTheFrame) {
    EXPECT_TRUE(sm.LoadScene("B"));
    EXPECT_NE(world.Find("ObjA"), nullptr);
    world.Step(0.02f);
    EXPECT_EQ(sm.ActiveSceneName(), "B");
    EXPECT_EQ(world.Find("ObjA"), nullptr);
    EXPECT_NE(world.Find("ObjB"), nullptr);
}

// Asks for a scene from its Update, through the call meant for between frames.
class LoadsNow : public Component {
    CORDON_COMPONENT(LoadsNow)
public:
    bool accepted = false;
    std::string sceneSeen;
    // The name is read right after the call to record whether the swap happened inside Update.
    // Both fields are overwritten on each Update, so a test should look at them after a single
    // frame.
    void Update() override {
        accepted = world().System<SceneManager>().LoadSceneNow("B");
        sceneSeen = world().System<SceneManager>().ActiveSceneName();
    }
};

TEST_F(SceneManagerTest, LoadSceneNowFromInsideAFrameWaitsForTheFramesEnd) {
    // The scene it would free is still walking; replaced at the frame's end,
    // like LoadScene, with every destroy step of the old scene.
    GameObject* caller = world.CreateObject("Caller");
    // The caller has to survive, since the test reads through the loads pointer after the swap.
    // Without the mark it would be destroyed together with scene A.
    caller->SetSurvivesLoads(true);
    LoadsNow* loads = caller->AddComponent<LoadsNow>();
    LogCapture log;
    world.Step(0.02f);
    EXPECT_TRUE(loads->accepted);
    EXPECT_EQ(loads->sceneSeen, "A");
    EXPECT_EQ(sm.ActiveSceneName(), "B");
    EXPECT_EQ(world.Find("ObjA"), nullptr);
    EXPECT_NE(world.Find("ObjB"), nullptr);
    // SetUp emptied g_events, so finding this entry proves that A was torn down during the one
    // frame stepped here.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "a.OnDestroy"), g_events.end());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// A refused asynchronous load still returns an operation, already done and failed, so a caller can
// query it as usual. LoadScene reports the same refusal by returning false.
TEST_F(SceneManagerTest, SecondLoadWhileOneRunsIsIgnored) {
    auto first = sm.LoadSceneAsync("B");
    first->allowSceneActivation = false;
    LogCapture log;
    auto second = sm.LoadSceneAsync("A");
    EXPECT_TRUE(second->IsDone());
    EXPECT_TRUE(second->Failed());
    EXPECT_FALSE(sm.LoadScene("A"));
    // One message for each refused call. It names B, the load in progress, not the scene that was
    // asked for.
    EXPECT_EQ(log.Count("ignored: 'B' is still loading"), 2u);
    first->allowSceneActivation = true;
    // Three frames cover the 0.5 stage, the 0.9 stage and the swap, which shows that the refused
    // requests did not disturb the first load.
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(sm.ActiveSceneName(), "B");
}

// A name must equal an entry of the scene list. "scenes/A" and "../A" look like paths to a listed
// scene and are refused all the same, at once and without a frame being stepped.
TEST_F(SceneManagerTest, NamesOutsideTheSceneListAreRefused) {
    LogCapture log;
    for (const char* name : {"Nope", "scenes/A", "../A", ""}) {
        auto op = sm.LoadSceneAsync(name);
        EXPECT_TRUE(op->IsDone() && op->Failed()) << name;
        EXPECT_FALSE(sm.LoadScene(name)) << name;
    }
    EXPECT_TRUE(log.Contains("LoadScene('Nope'): no such scene in the scene list of project.json"));
    EXPECT_FALSE(sm.IsLoading());
    // An accepted load would be finished after three frames, so A still being active shows that
    // nothing was queued.
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(sm.ActiveSceneName(), "A");
    EXPECT_NE(world.Find("ObjA"), nullptr);
}

TEST_F(SceneManagerTest, BrokenSceneLeavesTheCurrentSceneRunning) {
    LogCapture log;
    auto op = sm.LoadSceneAsync("Broken");
    world.StepFrames(3, 0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    // The message leads from the outside in: scene file, object, component and field, then the
    // reason.
    EXPECT_NE(op->Error().find("scenes/Broken.json: ObjX: Recorder.id: expected a string"), std::string::npos)
        << op->Error();
    EXPECT_EQ(log.Count("scene 'Broken' not loaded"), 1u);
    // Between frames LoadSceneNow reads the scene during the call, so its result already reports
    // the failure. LoadScene on the next line can only check the name and returns true.
    EXPECT_FALSE(sm.LoadSceneNow("Broken"));
    EXPECT_TRUE(sm.LoadScene("Broken"));  // accepted; fails at the frame's end
    world.Step(0.02f);
    EXPECT_EQ(sm.ActiveSceneName(), "A");
    EXPECT_NE(world.Find("ObjA"), nullptr);
    EXPECT_EQ(world.Find("ObjX"), nullptr);
    // rfind with position 0 looks at the start of the string only, so this is a prefix test. It
    // catches events from any other recorder, but "a.OnDestroy" would pass it.
    for (const auto& e : g_events) EXPECT_EQ(e.rfind("a.", 0) == 0 || e.rfind("keep.", 0) == 0, true) << e;
    // Covers what the prefix test lets through: had A been disabled or destroyed at the end of the
    // last frame, one of those events would come after keep.Update.
    EXPECT_EQ(g_events.back(), "keep.Update");
}

TEST_F(SceneManagerTest, NumbersAndKeysThatCannotLoadLeaveTheCurrentSceneRunning) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The numbers fail at different depths. 1e400 is too large even for a double and stops the
    // parser; 1e300 fits a double but not a float, whose limit is about 3.4e38; 1e39 does the same
    // inside a vector, where the element index is reported. The last case repeats a key, which is
    // refused instead of letting one value win.
    const Case cases[] = {
        {R"({"objects": [ {"name": "ObjX", "components": [ {"type": "AllFields", "fields": {"speed": 1e400}} ]} ]})",
         "scenes/Broken.json: parse error at line 1"},
        {R"({"objects": [ {"name": "ObjX", "components": [ {"type": "AllFields", "fields": {"speed": 1e300}} ]} ]})",
         "scenes/Broken.json: ObjX: AllFields.speed: the number is out of range for a float"},
        {R"({"objects": [ {"name": "ObjX", "components": [ {"type": "AllFields", "fields": {"v3": [0, 1e39, 0]}} ]} ]})",
         "AllFields.v3: element 1: the number is out of range for a float"},
        {R"({"objects": [ {"name": "ObjX", "name": "ObjY"} ]})",
         "scenes/Broken.json: /objects/0: duplicate key 'name'"},
    };
    for (const Case& c : cases) {
        // Adding a text under a known name replaces the earlier one, here the version from SetUp
        // or from the previous case.
        sm.AddSceneText("Broken", c.text);
        for (bool async : {false, true}) {
            // A new capture for each pass, so a message from the previous pass cannot satisfy the
            // check below.
            LogCapture log;
            // The synchronous path has no operation to ask for an error, so op stays null and the
            // log is the evidence common to both paths.
            auto op = async ? sm.LoadSceneAsync("Broken") : nullptr;
            // The braces keep the if and else inside the gtest macro from pairing with this if.
            if (!async) { EXPECT_TRUE(sm.LoadScene("Broken")); }
            // Enough for both paths: the synchronous load needs one frame, the asynchronous one up
            // to three.
            world.StepFrames(3, 0.02f);
            if (op) { EXPECT_NE(op->Error().find(c.expected), std::string::npos) << op->Error(); }
            EXPECT_TRUE(log.Contains(c.expected)) << c.text;
            EXPECT_EQ(sm.ActiveSceneName(), "A");
            EXPECT_NE(world.Find("ObjA"), nullptr);
            EXPECT_EQ(world.Find("ObjX"), nullptr);
        }
    }
}

// Its constructor fails, as a component that cannot get a resource might.
class Unbuildable : public Component {
    CORDON_COMPONENT(Unbuildable)
public:
    Unbuildable() { throw std::runtime_error("no resource"); }
};

TEST_F(SceneManagerTest, AFailedSpawnClosesItsBatchAndCreatesNothing) {
    // Registered because the template refers to the component by its name as text. LoadsNow is
    // added by its C++ type and gets by without this.
    ComponentRegistry::Global().Register<Unbuildable>();
    sm.Templates().AddTemplateText("Bad",
                                   R"({"objects": [ {"name": "Bad", "components": [ {"type": "Unbuildable"} ]} ]})");
    LogCapture log;
    // The constructor's exception does not reach the caller. Instantiate returns null, and the
    // exception's text goes to the log.
    EXPECT_EQ(world.Instantiate(TemplateRef{"Bad"}, Vector3(0), Quaternion(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("no resource"));
    EXPECT_EQ(world.Find("Bad"), nullptr);
    // The batch is closed: a component added now is created at once.
    g_events.clear();
    // No frame is stepped, so an event can come only from AddComponent itself; with the batch
    // still open the list would stay empty. The check is for any event, not "later.Awake", because
    // the id is assigned after the event is recorded.
    world.CreateObject("Later")->AddComponent<Recorder>()->id = "later";
    EXPECT_FALSE(g_events.empty());
}

// The scene lists Recorder first, yet EarlyRecorder at -100 runs ahead of it. The order applies
// within each phase: both components get Awake before either gets OnEnable.
TEST(SceneManagerSettings, ExecutionOrderFromProjectSettingsApplies) {
    RegisterTestComponents();
    // The list is global and this test has no fixture to clear it, so events of earlier tests
    // could still be in it.
    g_events.clear();
    ProjectSettings s = TestSettings();
    // Has to be set before MakeWorldConfig, since the world takes its order from the config it is
    // built with.
    s.executionOrder = {{"EarlyRecorder", -100}};
    World world(MakeWorldConfig(s));
    auto r = LoadSceneFromString(world, R"({"objects": [ {"name": "O", "components": [
        {"type": "Recorder", "fields": {"id": "plain"}}, {"type": "EarlyRecorder", "fields": {"id": "early"}} ]} ]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(g_events, (std::vector<std::string>{"early.Awake", "plain.Awake", "early.OnEnable", "plain.OnEnable"}));
}

// Runs on the project's real data, so it fails when the Start scene is missing from the list or
// cannot be loaded.
TEST(SceneManagerSettings, RealStartSceneLoads) {
    RegisterTestComponents();
    World world;
    auto& sm = world.System<SceneManager>();  // data folder and project.json by default
    EXPECT_TRUE(sm.LoadSceneNow("Start"));
    EXPECT_EQ(sm.ActiveSceneName(), "Start");
}

// ---------------------------------------------------------------- project.json

constexpr const char* kGoodProject = R"J({
  "executionOrder": {"A": -5, "B": 10},
  "tags": ["Untagged", "MainCamera", "Player"],
  "fixedStep": 0.01, "stepCap": 4,
  "qualityLevels": [ {"name": "Very Low", "shadows": false}, {"name": "Low"}, {"name": "Medium"},
                     {"name": "High"}, {"name": "Very High"} ],
  "scenes": ["Splash", "MainMenu"],
  "locales": [ {"code": "en", "name": "English (en)"} ],
  "ignoreLayerCollisions": [[8, 9], [9, 9]],
  "ads": {"banner": "unit-1"}, "links": {"privacy": "https://example.invalid/p"}
})J";

// The sample needs its J delimiter: "English (en)" contains a closing parenthesis followed by a
// quote, which would end a plain raw string early.
TEST(ProjectSettingsTest, ParsesEveryBlock) {
    ProjectSettings s;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseProjectSettings(kGoodProject, "project.json", s, errors)) << errors[0];
    EXPECT_EQ(s.executionOrder.at("A"), -5);
    EXPECT_TRUE(s.HasTag("Player"));
    EXPECT_FALSE(s.HasTag("Enemy"));
    ASSERT_EQ(s.qualityLevels.size(), 5u);
    EXPECT_EQ(s.qualityLevels[0].name, "Very Low");
    EXPECT_FALSE(s.qualityLevels[0].shadows);
    // "Low" leaves out the shadows field, and an omitted field means true.
    EXPECT_TRUE(s.qualityLevels[1].shadows);
    EXPECT_TRUE(s.HasScene("MainMenu"));
    EXPECT_EQ(s.locales[0].code, "en");
    EXPECT_EQ(s.ignoreLayerCollisions, (std::vector<std::pair<int, int>>{{8, 9}, {9, 9}}));
    EXPECT_EQ(s.ads["banner"], "unit-1");
    EXPECT_EQ(s.links["privacy"], "https://example.invalid/p");
    // The config uses other names for the same values: fixedStep becomes fixedDeltaTime and
    // stepCap becomes maxFixedSteps.
    const WorldConfig c = MakeWorldConfig(s);
    EXPECT_FLOAT_EQ(c.fixedDeltaTime, 0.01f);
    EXPECT_EQ(c.maxFixedSteps, 4);
    EXPECT_EQ(c.executionOrder.at("B"), 10);
}

TEST(ProjectSettingsTest, ErrorsNameFileAndField) {
    // Five valid levels, shared by the cases about other fields so that a short level list does
    // not add an error of its own.
    const std::string levels5 =
        R"("qualityLevels": [ {"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"} ])";
    struct Case {
        std::string json;
        const char* expected;
    } cases[] = {
        {R"({"scenes": ["A"], "qualityLevels": [ {"name": "a"} ]})", "p.json: qualityLevels: at least 5 levels"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "fixedStep": "fast"})", "p.json: fixedStep: expected a number"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "fixedStep": 0})", "p.json: fixedStep: must be above 0"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "stepCap": 0})", "p.json: stepCap: must be at least 1"},
        {R"({"scenes": ["../A"], )" + levels5 + "}", "p.json: scenes[0]: '../A' is not a plain scene name"},
        {R"({"scenes": ["A", "A"], )" + levels5 + "}", "p.json: scenes[1]: 'A' is listed twice"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "sceness": []})", "p.json: sceness: unknown field"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "executionOrder": {"X": "first"}})", "p.json: executionOrder.X:"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "locales": [ {"code": "en"} ]})",
         "p.json: locales[0].name: required"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "ads": []})", "p.json: ads: expected an object"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "ignoreLayerCollisions": [[8]]})",
         "p.json: ignoreLayerCollisions[0]: expected [layer, layer]"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "ignoreLayerCollisions": [[8, 32]]})",
         "p.json: ignoreLayerCollisions[0][1]: must be 0..31, got 32"},
        {R"({"scenes": ["A"], )" + levels5 + R"(, "ignoreLayerCollisions": {}})",
         "p.json: ignoreLayerCollisions: expected an array"},
        {R"({)" + levels5 + "}", "p.json: scenes: required"},
        {R"({"scenes": ["A"], "qualityLevels": [ {"nam": "a"} ]})", "p.json: qualityLevels[0].nam: unknown field"},
        {"[", "p.json: parse error"},
    };
    for (const auto& c : cases) {
        ProjectSettings s;
        // A marker value. A parser that wrote into s before finding the error, as with "stepCap":
        // 0, would change it.
        s.stepCap = 99;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseProjectSettings(c.json, "p.json", s, errors)) << c.json;
        bool found = false;
        // The whole list is searched because one text can break several rules: the "nam" case has
        // an unknown field and also too few levels.
        for (const auto& e : errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.expected << " in " << (errors.empty() ? "(none)" : errors[0]);
        EXPECT_EQ(s.stepCap, 99);  // untouched on failure
    }
}

// A file that cannot be read gives false and a single error holding the path, not an exception.
TEST(ProjectSettingsTest, MissingFileIsNamed) {
    ProjectSettings s;
    std::vector<std::string> errors;
    EXPECT_FALSE(LoadProjectSettings("/nonexistent/project.json", s, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/project.json"), std::string::npos);
}

}  // namespace
}  // namespace cordon
