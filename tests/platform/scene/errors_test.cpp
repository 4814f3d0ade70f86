// Broken scene data: each problem is reported with file, object path and
// field, nothing of the broken scene is created, and what was loaded before
// stays. The validator reports every problem of a data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/DataFolder.h"
#include "platform/scene/DataValidator.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TemplateLibrary.h"
#include "tests/platform/scene/SceneTestComponents.h"
#include "tests/support/TempDir.h"

namespace cordon {
namespace {

using namespace scenetest;

// One broken input and a fragment of the message it must produce. The name also becomes part of
// the test's name, so it has to be unique and made of letters and digits.
struct BrokenCase {
    const char* name;
    std::string fields;  // AllFields data on Canvas/Panel, or a whole scene when it starts with '{'
    const char* expected;
};

// googletest finds this overload by the argument's type and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Puts a field list into an otherwise valid scene, so the only fault is the one under test. For
// example, "count": 1.5 lands in AllFields on Canvas/Panel, which is why the expected messages
// carry that path. Canvas has a Target component so that references and bindings have something
// real to point at. Text starting with '{' is used unchanged.
std::string SceneWith(const std::string& fields) {
    if (!fields.empty() && fields[0] == '{') return fields;
    return R"({"objects": [ {"name": "Canvas", "components": [ {"type": "Target"} ], "children": [
        {"name": "Panel", "components": [ {"type": "AllFields", "fields": {)" +
           fields + R"(}} ]} ]} ]})";
}

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // Loads a healthy scene first, to show later that a failed load leaves it alone. The component
    // types must be registered before that load. Events recorded so far are cleared, so whatever
    // turns up afterwards comes from the broken load or from the step after it.
    void SetUp() override {
        RegisterTestComponents();
        auto ok = LoadSceneFromString(world, R"({"objects": [ {"name": "Previous",
            "components": [ {"type": "Recorder", "fields": {"id": "prev"}} ]} ]})");
        ASSERT_TRUE(ok);
        g_events.clear();
    }
    World world;
    // The folder is meant not to exist, so each template lookup fails and the cases can expect a
    // message for any template they name.
    TemplateLibrary templates{"/nonexistent"};
};

// Checks the result, the message and then the world. The world must hold just the earlier object
// and must still run, which the step at the end proves.
TEST_P(BrokenSceneTest, FailsWithOneMessageAndCreatesNothing) {
    const BrokenCase& c = GetParam();
    const std::vector<std::string> tags{"Player"};
    SceneLoadOptions options;
    // The options hold pointers, so the library and the tag list have to outlive the load call.
    options.templates = &templates;
    options.tags = &tags;
    SceneLoadResult r = LoadSceneFromString(world, SceneWith(c.fields), "scenes/Broken.json", options);
    EXPECT_FALSE(r.ok);
    // Exactly one error: a single fault must not set off further messages. The text streamed here
    // shows the first and the last message if the count is wrong.
    ASSERT_EQ(r.errors.size(), 1u) << (r.errors.empty() ? "" : r.errors[0] + " / " + r.errors.back());
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the file name.
    EXPECT_EQ(r.errors[0].rfind("scenes/Broken.json: ", 0), 0u) << r.errors[0];
    ASSERT_EQ(world.Objects().size(), 1u);
    EXPECT_EQ(world.Objects()[0]->name(), "Previous");
    EXPECT_TRUE(g_events.empty());  // no game code of the broken scene ran
    // The earlier object had not started yet, so this first step runs its Start and then its
    // Update. Any event from the broken scene would show up in the list as well.
    world.Step(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"prev.Start", "prev.Update"}));
}

// Deliberately unfinished JSON: it stops after "method": and each case adds the method name, an
// optional argument and the closing brackets. Target and component are valid, so the fault can
// only lie in what the case adds.
const char* const kCall = R"("onClick": [ {"target": "Canvas", "component": "Target", "method": )";

// Expected texts are fragments, so a case spells out only what matters to it. Positions in lists
// count from 0: the bad "cout" sits in the second entry and is reported as entries[1]. The
// function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"BadJson", R"({"objects": [ {"name": "A",, } ]})",
                   "scenes/Broken.json: parse error at line 1, column"},
        BrokenCase{"NotAScene", R"({"things": []})", "a scene is {\"objects\""},
        BrokenCase{"UnknownComponent", R"({"objects": [ {"name": "Canvas", "children": [ {"name": "Panel",
            "components": [ {"type": "Nope"} ]} ]} ]})",
                   "Canvas/Panel: components[0]: unknown component type 'Nope'"},
        BrokenCase{"UnknownField", R"("speeed": 1)", "Canvas/Panel: AllFields.speeed: unknown field"},
        BrokenCase{"UnknownNestedField", R"("entries": [ {}, {"cout": 1} ])",
                   "Canvas/Panel: AllFields.entries[1].cout: unknown field"},
        BrokenCase{"UnknownObjectKey", R"({"objects": [ {"name": "Canvas", "tagg": "x"} ]})",
                   "Canvas: tagg: unknown key"},
        BrokenCase{"UnknownTag", R"({"objects": [ {"name": "Canvas", "tag": "Enemy"} ]})",
                   "Canvas: tag: 'Enemy' is not one of the project's tags"},
        BrokenCase{"WrongType", R"("count": "seven")", "Canvas/Panel: AllFields.count: expected a whole number"},
        BrokenCase{"FractionForInt", R"("count": 1.5)", "AllFields.count: expected a whole number, got 1.5"},
        BrokenCase{"ShortVector", R"("v3": [1, 2])", "AllFields.v3: expected a 3-vector"},
        BrokenCase{"BadColour", R"("tint": "#12")", "AllFields.tint: expected \"#RRGGBB\""},
        BrokenCase{"BadObjectReference", R"("other": "Canvas/Missing")",
                   "Canvas/Panel: AllFields.other: no object 'Canvas/Missing' in the scene"},
        BrokenCase{"MissingComponentOnTarget", R"("target": "Canvas/Panel")",
                   "AllFields.target: 'Canvas/Panel' has no Target component"},
        BrokenCase{"WrongComponentType", R"("target": {"object": "Canvas/Panel", "component": "AllFields"})",
                   "AllFields.target: 'AllFields' on 'Canvas/Panel' is not a Target"},
        BrokenCase{"UnknownTemplate", R"("prefab": "NoSuch")", "AllFields.prefab: template 'NoSuch'"},
        BrokenCase{"TemplateNameIsAPath", R"("prefab": "../NoSuch")", "is not a template name"},
        BrokenCase{"BadEnumName", R"("mode": "Hover")",
                   "AllFields.mode: unknown value 'Hover' (one of: Trigger, Click, Hold)"},
        BrokenCase{"BadEnumNumber", R"("mode": 3)", "AllFields.mode: no value numbered 3"},
        BrokenCase{"BadBindingMethod", std::string(kCall) + R"("Pong"} ])",
                   "Canvas/Panel: AllFields.onClick[0].method: 'Target' has no handler 'Pong'"},
        BrokenCase{"BadBindingComponent",
                   R"("onClick": [ {"target": "Canvas", "component": "Button", "method": "Ping"} ])",
                   "AllFields.onClick[0].component: 'Canvas' has no component 'Button'"},
        BrokenCase{"BadBindingTarget",
                   R"("onClick": [ {"target": "Nowhere", "component": "Target", "method": "Ping"} ])",
                   "AllFields.onClick[0].target: no object 'Nowhere'"},
        BrokenCase{"BindingArgumentOfWrongKind", std::string(kCall) + R"("SetInt", "arg": "three"} ])",
                   "AllFields.onClick[0].arg: Target.SetInt: expected a whole number"},
        BrokenCase{"BindingArgumentMissing", std::string(kCall) + R"("SetString"} ])",
                   "AllFields.onClick[0].arg: Target.SetString: the handler needs an argument"},
        BrokenCase{"BindingArgumentNotWanted", std::string(kCall) + R"("Ping", "arg": 1} ])",
                   "the handler takes no argument"},
        BrokenCase{"UnknownTemplateInstance", R"({"objects": [ {"template": "Ghost", "name": "G"} ]})",
                   "G: template: template 'Ghost'"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(SceneErrors, EveryProblemIsReportedNotJustTheFirst) {
    RegisterTestComponents();
    World world;
    auto r = LoadSceneFromString(world, R"({"objects": [
        {"name": "A", "components": [ {"type": "AllFields", "fields": {"count": "x", "mode": "Nope"}} ]},
        {"name": "B", "components": [ {"type": "Missing"} ]} ]})",
                                 "scenes/Many.json");
    // Two bad fields in A and an unknown component in B. The count of three shows that loading
    // carries on past a bad field within one component and past a bad object to the next.
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_TRUE(world.Objects().empty());
}

// ---------------------------------------------------------------- validator

constexpr const char* kLevels =
    R"("qualityLevels": [ {"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"} ])";

// Builds a small data folder with six separate faults among good files. The named checks find each
// fault, and the total at the end makes sure nothing else is reported.
TEST(DataValidator, ReportsEveryProblemOfEveryFile) {
    RegisterTestComponents();
    test::TempDir dir;
    // Holds two faults: the misspelt Recorderr and the scene Lost, which has no file. The quality
    // levels are filled in so that they add no message of their own to the total.
    test::WriteFile(
        dir.Path() / "project.json",
        std::string(R"({"scenes": ["Good", "Bad", "Lost"], "executionOrder": {"Recorderr": 1}, )") + kLevels + "}");
    // The good scene uses a template and a registered component, so it also shows that valid
    // references pass without a message.
    test::WriteFile(dir.Path() / "scenes" / "Good.json",
                    R"({"objects": [ {"template": "Crate"}, {"name": "X", "components": [ {"type": "Recorder"} ]} ]})");
    test::WriteFile(
        dir.Path() / "scenes" / "Bad.json",
        R"({"objects": [ {"name": "A", "components": [ {"type": "AllFields", "fields": {"count": "x", "other": "Q"}} ]},
                          {"template": "Broken"} ]})");
    // Not listed in project.json, yet a message is expected for it: the validator looks at the
    // files in the folder, not just at the listed scenes.
    test::WriteFile(dir.Path() / "scenes" / "Unparsable.json", "{");
    test::WriteFile(dir.Path() / "templates" / "Crate.json", R"({"objects": [ {"name": "Crate"} ]})");
    test::WriteFile(dir.Path() / "templates" / "Broken.json",
                    R"({"objects": [ {"name": "Br", "components": [ {"type": "Zzz"} ]} ]})");

    const auto errors = ValidateDataFolder(dir.Path());
    // Searches all messages for a fragment, so the test does not depend on the order in which
    // files are visited.
    auto has = [&](const std::string& fragment) {
        for (const auto& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("project.json: executionOrder.Recorderr: unknown component type"));
    EXPECT_TRUE(has("project.json: scenes: 'Lost' has no file scenes/Lost.json"));
    EXPECT_TRUE(has("Bad.json: A: AllFields.count: expected a whole number"));
    EXPECT_TRUE(has("Bad.json: A: AllFields.other: no object 'Q' in the scene"));
    EXPECT_TRUE(has("Broken.json: Br: components[0]: unknown component type 'Zzz'"));
    EXPECT_TRUE(has("Unparsable.json: "));
    EXPECT_FALSE(has("Good.json"));
    // The broken template is used by a scene and validated on its own: said once.
    size_t zzz = 0;
    // Each comparison adds 1 or 0, so this counts the messages that mention the type.
    for (const auto& e : errors) zzz += e.find("'Zzz'") != std::string::npos;
    EXPECT_EQ(zzz, 1u);
    // Recorderr, Lost, count, other, Zzz and the unparsable file make six. A repeated or
    // unexpected message would raise the total even though the checks above still pass.
    EXPECT_EQ(errors.size(), 6u);
}

}  // namespace
}  // namespace cordon
