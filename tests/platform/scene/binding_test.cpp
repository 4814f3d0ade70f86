// Scene data onto components: every field kind, references, UI handler
// bindings, object flags and templates.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/scene/SceneTestComponents.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

using namespace scenetest;

class BindingTest : public ::testing::Test {
protected:
    // Registration comes before any load, since the scenes name these types. The event list
    // outlives each test, so it is emptied here to keep earlier entries out of the comparisons.
    void SetUp() override {
        RegisterTestComponents();
        g_events.clear();
    }
    // Each load error becomes a test failure with its text, but the result is still returned, so
    // the caller's ASSERT_TRUE decides whether to stop.
    SceneLoadResult Load(const std::string& json) {
        SceneLoadResult r = LoadSceneFromString(world, json, "scenes/Test.json");
        for (const auto& e : r.errors) ADD_FAILURE() << e;
        return r;
    }
    // Finds objects that are inactive as well. The result is null when the path leads to no object
    // or the object has no T.
    template <class T>
    T* Get(const char* path) {
        GameObject* o = world.FindByPathIncludingInactive(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    World world;
};

// Holder refers to its own children and to Other, all of which come later in the text, so
// references can be resolved only once those objects exist.
constexpr const char* kAllFields = R"({
  "objects": [
    { "name": "Holder", "components": [ { "type": "AllFields", "fields": {
        "flag": true, "count": 42, "speed": 2.5, "label": "hello", "mode": "Hold",
        "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3}, "v4": [1, 2, 3, 4],
        "rot": [0, 90, 0], "rotQ": {"x": 0, "y": 0, "z": 0.7071068, "w": 0.7071068},
        "tint": [1, 0.5, 0], "hexTint": "#FF000080",
        "numbers": [5, 6, 7], "modes": ["Trigger", 1, "Hold"],
        "entries": [ {"count": 1, "label": "a"}, {"target": "Holder/Child"} ],
        "single": {"label": "s", "target": "Other"},
        "other": "Other",
        "target": "Holder/Child/Special",
        "targetExplicit": {"object": "Holder/Child", "component": "Target"},
        "prefab": {"template": "Crate"}, "icon": {"asset": "coin"} /* comments are allowed */
      } } ],
      "children": [ { "name": "Child", "components": [ { "type": "Target" } ],
                      "children": [ { "name": "Special", "components": [ { "type": "SpecialTarget" } ] } ] } ] },
    { "name": "Other" }
  ] })";

TEST_F(BindingTest, EveryFieldKindBinds) {
    // Set up before the load, because the scene's "prefab" field names this template.
    auto& sm = world.System<SceneManager>();  // its template library answers "Crate"
    sm.Templates().AddTemplateText("Crate", R"({"objects": [ {"name": "Crate"} ]})");
    ASSERT_TRUE(Load(kAllFields));
    auto* f = Get<AllFields>("Holder");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, 42);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->mode, Mode::Hold);
    EXPECT_EQ(f->v2, Vector2(1, 2));
    EXPECT_EQ(f->v3, Vector3(1, 2, 3));
    EXPECT_EQ(f->v4, Vector4(1, 2, 3, 4));
    // Compares rotations by the angle between them, since q and -q are the same rotation although
    // their components differ.
    EXPECT_NEAR(math::Angle(f->rot, math::Euler(0, 90, 0)), 0, 1e-3);
    // 0.7071068 is both the sine and the cosine of 45 degrees, so equal z and w mean a turn of 90
    // degrees about Z.
    EXPECT_NEAR(math::Angle(f->rotQ, math::Euler(0, 0, 90)), 0, 1e-3);
    EXPECT_EQ(f->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(f->hexTint.r, 1);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(f->hexTint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(f->numbers, (std::vector<int>{5, 6, 7}));
    // The 1 in the data is matched by value and gives Click, next to entries given by name.
    EXPECT_EQ(f->modes, (std::vector<Mode>{Mode::Trigger, Mode::Click, Mode::Hold}));
    ASSERT_EQ(f->entries.size(), 2u);
    EXPECT_EQ(f->entries[0].count, 1);
    EXPECT_EQ(f->entries[0].label, "a");
    EXPECT_EQ(f->entries[1].target.Get(), world.FindByPathIncludingInactive("Holder/Child"));
    EXPECT_EQ(f->single.label, "s");
    EXPECT_EQ(f->single.target.Get(), world.Find("Other"));
    EXPECT_EQ(f->other.Get(), world.Find("Other"));
    // A plain path picks the first component of the field's type, subclasses included.
    EXPECT_EQ(f->target.Get(), Get<SpecialTarget>("Holder/Child/Special"));
    // The explicit form names the object and the component type separately, here the plain Target
    // on Child.
    EXPECT_EQ(f->targetExplicit.Get(), Get<Target>("Holder/Child"));
    EXPECT_EQ(f->prefab.name, "Crate");
    EXPECT_EQ(f->icon.name, "coin");
}

// Leaving a field out and setting it to null are different: the first keeps the member's default,
// the second empties the reference. An empty string empties the template reference as well.
TEST_F(BindingTest, MissingFieldsKeepDefaultsAndNullClearsReferences) {
    ASSERT_TRUE(Load(R"({"objects": [ {"name": "A", "components": [ {"type": "AllFields",
        "fields": {"label": "x", "other": null, "prefab": ""}} ]} ]})"));
    auto* f = Get<AllFields>("A");
    EXPECT_EQ(f->label, "x");
    EXPECT_EQ(f->count, 7);
    EXPECT_EQ(f->mode, Mode::Click);
    EXPECT_EQ(f->numbers, (std::vector<int>{1, 2}));
    EXPECT_FALSE(f->other);
    EXPECT_TRUE(f->prefab.Empty());
}

TEST_F(BindingTest, UiCallsInvokeHandlersWithTheirArguments) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Canvas", "children": [ {"name": "Loader", "components": [ {"type": "Target"} ]} ]},
      {"name": "Button", "components": [ {"type": "AllFields", "fields": {
        "onClick": [
          {"target": "Canvas/Loader", "component": "Target", "method": "Ping"},
          {"target": "Canvas/Loader", "component": "Target", "method": "SetInt", "arg": 3},
          {"target": "Canvas/Loader", "component": "Target", "method": "SetFloat", "arg": 2},
          {"target": "Canvas/Loader", "component": "Target", "method": "SetBool", "arg": true},
          {"target": "Canvas/Loader", "component": "Target", "method": "SetString", "arg": "Garage"},
          {"target": "Canvas/Loader", "component": "Target", "method": "SetObject", "arg": "Button"}
        ],
        "onValue": [ {"target": "Canvas/Loader", "component": "Target", "method": "SetFloat", "dynamic": true} ]
      }} ]}
    ]})"));
    auto* button = Get<AllFields>("Button");
    auto* loader = Get<Target>("Canvas/Loader");
    // Invoke passes nothing here, so the handlers receive the "arg" values written in the data.
    button->onClick.Invoke();
    EXPECT_EQ(loader->pings, 1);
    EXPECT_EQ(loader->lastInt, 3);
    EXPECT_FLOAT_EQ(loader->lastFloat, 2.0f);  // a whole number is fine for a float handler
    EXPECT_TRUE(loader->lastBool);
    EXPECT_EQ(loader->lastString, "Garage");
    // The handler's parameter type decides how a string argument is read: SetString keeps "Garage"
    // as text, while SetObject gets the object that "Button" names.
    EXPECT_EQ(loader->lastObject, world.Find("Button"));
    // With "dynamic" the invoked value is passed on, so 0.25 replaces the 2 left by onClick.
    button->onValue.Invoke(0.25f);
    EXPECT_FLOAT_EQ(loader->lastFloat, 0.25f);
}

TEST_F(BindingTest, ObjectFlagsTransformAndLifecycle) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "A", "tag": "Player", "layer": 5,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [ {"type": "Recorder", "fields": {"id": "a"}},
                       {"type": "Recorder", "enabled": false, "fields": {"id": "off"}} ],
       "children": [ {"name": "Hidden", "active": false, "components": [ {"type": "Recorder", "fields": {"id": "h"}} ]} ]}
    ]})"));
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 2, 3));
    // The angle is read back from a stored rotation, hence the tolerance; position and scale are
    // compared exactly.
    EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(a->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(world.FindByPathIncludingInactive("A/Hidden")->activeSelf());
    // Create steps for all, then enable steps, before the load returns; the
    // disabled component is created but not enabled, the inactive object waits.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "off.Awake", "a.OnEnable"}));
    // Activating the object lets its waiting component go through to OnEnable, which is therefore
    // the newest entry.
    world.FindByPathIncludingInactive("A/Hidden")->SetActive(true);
    EXPECT_EQ(g_events.back(), "h.OnEnable");
}

// ---------------------------------------------------------------- templates

constexpr const char* kCrate = R"({"objects": [ {"name": "Crate", "transform": {"position": [0, 5, 0]},
  "components": [ {"type": "Recorder", "fields": {"id": "crate", "link": "Lid"}} ],
  "children": [ {"name": "Lid", "components": [ {"type": "Recorder", "fields": {"id": "lid", "link": "."}},
                                                 {"type": "AllFields"} ]} ]} ]})";

class TemplateTest : public BindingTest {
protected:
    // The base set-up registers the component types that the Crate text uses. The data directory
    // is a temporary one, so tests can write template files without touching real data.
    void SetUp() override {
        BindingTest::SetUp();
        sm = &world.System<SceneManager>();
        sm->SetDataDirectory(dir.Path());
        sm->Templates().AddTemplateText("Crate", kCrate);
    }
    test::TempDir dir;
    SceneManager* sm = nullptr;
};

TEST_F(TemplateTest, InstantiateRunsCreateAndEnableBeforeReturning) {
    GameObject* first = world.Instantiate(TemplateRef{"Crate"});
    ASSERT_NE(first, nullptr);
    // Both Awake calls come before the first OnEnable, with the parent ahead of the child in each
    // round.
    EXPECT_EQ(g_events, (std::vector<std::string>{"crate.Awake", "lid.Awake", "crate.OnEnable", "lid.OnEnable"}));
    // Without a position argument the root keeps the template's own (0, 5, 0). The overload used
    // below replaces it.
    EXPECT_EQ(first->transform().position(), Vector3(0, 5, 0));
    GameObject* second = world.Instantiate(TemplateRef{"Crate"}, Vector3(1, 0, 0), math::Identity());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().position(), Vector3(1, 0, 0));
    // References inside a template point into the same instance.
    GameObject* lid2 = &second->transform().Find("Lid")->gameObject();
    EXPECT_EQ(second->GetComponent<Recorder>()->link.Get(), lid2);
    EXPECT_EQ(lid2->GetComponent<Recorder>()->link.Get(), second);  // "." is the template root
    // Both instances have the same names, so this would fail if the links were looked up by path
    // across the whole world.
    EXPECT_EQ(first->GetComponent<Recorder>()->link.Get(), &first->transform().Find("Lid")->gameObject());
}

TEST_F(TemplateTest, TemplatesAreReadOnceAndCached) {
    // A template that was not added as text is read from templates/<name>.json under the data
    // directory.
    const auto file = dir.Path() / "templates" / "Barrel.json";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Instantiate reads it.
    std::ofstream(file) << R"({"objects": [ {"name": "Barrel"} ]})";
    ASSERT_NE(world.Instantiate(TemplateRef{"Barrel"}), nullptr);
    std::filesystem::remove(file);
    // The file is gone by now, so only the cached template can satisfy this call.
    EXPECT_NE(world.Instantiate(TemplateRef{"Barrel"}), nullptr);
}

TEST_F(TemplateTest, BrokenOrMissingTemplateInstantiatesNothing) {
    // A valid child and a valid component stand beside the unknown one, so the test shows that one
    // error discards the whole template and not just the broken part.
    sm->Templates().AddTemplateText("Bad", R"({"objects": [ {"name": "Bad", "children": [ {"name": "Ok"} ],
        "components": [ {"type": "Recorder"}, {"type": "NoSuchComponent"} ]} ]})");
    // The template contains itself, so expanding it without a check would never end.
    sm->Templates().AddTemplateText("Loop", R"({"objects": [ {"name": "L", "children": [ {"template": "Loop"} ]} ]})");
    LogCapture log;
    EXPECT_EQ(world.Instantiate(TemplateRef{"Bad"}), nullptr);
    EXPECT_EQ(world.Instantiate(TemplateRef{"Missing"}), nullptr);
    EXPECT_EQ(world.Instantiate(TemplateRef{"Loop"}), nullptr);
    // "Crate" is registered, yet a name with a path step in front of it does not reach it.
    EXPECT_EQ(world.Instantiate(TemplateRef{"../Crate"}), nullptr);
    // No half-built object remains, and the empty event list shows that no Recorder got as far as
    // Awake.
    EXPECT_TRUE(world.Objects().empty());
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(log.Contains("templates/Bad.json: Bad: components[1]: unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(log.Contains("Missing.json"));
    EXPECT_TRUE(log.Contains("template 'Loop' includes itself"));
}

TEST_F(TemplateTest, SceneInstancesTakeNameTransformAndOverrides) {
    // Override keys are paths inside the instance, with "." for its root. Below them stand
    // component types with their fields, or "active" for the object itself.
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Floor"},
      {"template": "Crate", "name": "CrateA", "transform": {"position": [1, 2, 3]},
       "overrides": {"Lid": {"AllFields": {"count": 9, "other": "Floor"}, "Recorder": {"link": "Lid"}, "active": false},
                     ".": {"Recorder": {"id": "a"}}}},
      {"template": "Crate"}
    ]})"));
    GameObject* a = world.Find("CrateA");
    ASSERT_NE(a, nullptr);
    // The scene's transform replaces the template's (0, 5, 0).
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(a->GetComponent<Recorder>()->id, "a");
    auto* fields = Get<AllFields>("CrateA/Lid");
    EXPECT_EQ(fields->count, 9);
    // Override references look inside the instance first, then in the scene.
    EXPECT_EQ(fields->other.Get(), world.Find("Floor"));
    GameObject* lid = world.FindByPathIncludingInactive("CrateA/Lid");
    // In the template this link was ".", the instance root. The override "Lid" is looked up from
    // that root and so leads to the lid itself.
    EXPECT_EQ(lid->GetComponent<Recorder>()->link.Get(), lid);
    EXPECT_FALSE(world.FindByPathIncludingInactive("CrateA/Lid")->activeSelf());
    GameObject* plain = world.Find("Crate");
    ASSERT_NE(plain, nullptr);  // without "name" the template root's own name
    EXPECT_EQ(plain->transform().localPosition(), Vector3(0, 5, 0));
    // The overrides touched CrateA only: the second instance still has the default count of 7, so
    // the stored template was not changed.
    EXPECT_EQ(Get<AllFields>("Crate/Lid")->count, 7);
}

}  // namespace
}  // namespace cordon
