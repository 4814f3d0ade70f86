// The settings panel: defaults on first run, save, back, reopening, bad
// stored values, and the privacy button with and without consent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ConsentManager.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SettingsManager.h"
#include "platform/app/Application.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Registry.h"
#include "platform/render/Light.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleControls.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game {
namespace {

// One row of choices in the panel. The button at position i is named i and passes i to the
// handler, so the position, the argument and the stored value are the same number.
struct Row {
    const char* name;    // Canvas/Settings/<name>/<i>
    const char* method;  // the SettingsManager handler the buttons call
    int count;
};
// The order here is the order of the numbers in every vector compared with Selected(): {4, 0, 2,
// 1} reads quality 4, control 0, frame rate 2, shadow 1. Reordering the rows would break those
// expectations.
const Row kRows[] = {{"Quality", "GraphicsQualitySettings", 5},
                     {"Control", "VehicleControlSettings", 4},
                     {"Fps", "FpsValueControlSettings", 3},
                     {"Shadow", "ShadowControlSettings", 2}};

// Builds one onClick entry as JSON. The argument goes in without quotes, so "3" arrives as the
// number 3, and an empty argument leaves the key out altogether, as the handlers without a
// parameter need.
std::string Binding(const std::string& method, const std::string& arg = "") {
    return R"({"target": "Manager", "component": "SettingsManager", "method": ")" + method + "\"" +
           (arg.empty() ? "" : R"(, "arg": )" + arg) + "}";
}

// The binding must already be a complete JSON object, because neither it nor the name is escaped
// here.
std::string ButtonObject(const std::string& name, const std::string& binding) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button", "fields": {"onClick": [)" + binding +
           "]}}]}";
}

// Switches for the scene text. Turning privacyPanel off removes only the manager's reference to
// the panel; the PrivacyInfo object stays in the scene, so a test can still check that nothing
// opened it.
struct SceneOptions {
    bool privacyPanel = true;
    bool consentManager = false;
    int initialFpsIndex = 0;
};

// Builds the scene from kRows in one pass: the button objects go into rows, and their paths go
// into managerRows as the manager's button lists. Both strings start each entry with a comma,
// because they are spliced in behind an element that is already there.
std::string SettingsScene(const SceneOptions& o) {
    std::string rows, managerRows;
    for (const Row& r : kRows) {
        std::string buttons, refs;
        for (int i = 0; i < r.count; ++i) {
            const std::string n = std::to_string(i);
            buttons += (i ? "," : "") + ButtonObject(n, Binding(r.method, n));
            // The std::string wrapper is needed: the conditional yields a plain character pointer,
            // and adding a literal to that does not compile. The path must match the nesting of
            // the scene below, or the manager's list would point at nothing.
            refs += std::string(i ? "," : "") + "\"Canvas/Settings/" + r.name + "/" + n + "\"";
        }
        rows += R"(,{"name": ")" + std::string(r.name) + R"(", "children": [)" + buttons + "]}";
        // Picks the manager field by row name. Whatever is not one of the first three names falls
        // through to the shadow list, so a fifth row would need a branch of its own.
        managerRows += std::string(",\"") +
                       (std::string(r.name) == "Quality"   ? "_qualitySettings_Buttons"
                        : std::string(r.name) == "Control" ? "_vehicleControl_Buttons"
                        : std::string(r.name) == "Fps"     ? "_fpsValueSettings_Buttons"
                                                           : "_shadowSetting_Buttons") +
                       "\": [" + refs + "]";
    }
    // The Settings panel is active from the start, while PrivacyInfo starts inactive, so the
    // privacy test can tell whether a press opened it.
    std::string s = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        )" + ButtonObject("Open", Binding("SettingsButton_OnClick")) +
                    R"(,
        {"name": "Settings", "children": [)" +
                    ButtonObject("Save", Binding("SettingsSave")) + "," +
                    ButtonObject("Back", Binding("SettingsPanelBackButton_OnClick")) + "," +
                    ButtonObject("Privacy", Binding("OnPrivacyButtonClicked")) + rows + R"(]},
        {"name": "PrivacyInfo", "active": false}]},
      {"name": "Sun", "components": [{"type": "Light", "fields": {"type": 1}}]},
      {"name": "Manager", "components": [{"type": "SettingsManager", "fields": {
        "_directionalLight": "Sun", "_fpsValueControlIndexCounter": )" +
                    std::to_string(o.initialFpsIndex) + managerRows +
                    (o.privacyPanel ? R"(, "_privacyInfoPanel": "Canvas/PrivacyInfo")" : "") + "}}]}";
    if (o.consentManager) s += R"(, {"name": "Consent", "components": [{"type": "ConsentManager"}]})";
    return s + "]}";
}

class SettingsTest : public test::SceneFixture {
protected:
    // The scene text names its components by string, so both types are registered before a test
    // loads a scene. The defaults turn out to be quality 4 and the steering wheel; level 0 and
    // Tilt differ from both.
    SettingsTest() {
        ComponentRegistry::Global().Register<SettingsManager>();
        ComponentRegistry::Global().Register<ConsentManager>();
        // Start away from every default, so applying them shows.
        world().System<QualitySettings>().SetQualityLevel(0);
        world().System<VehicleControls>().SetMode(MobileControlMode::Tilt);
    }

    // Loads the scene and runs one frame. A failed ASSERT_TRUE leaves only this helper, not the
    // test that called it. Anything the manager should find at start-up, such as stored values or
    // the consent script, has to be set before this call.
    void Start(const SceneOptions& o = {}) {
        ASSERT_TRUE(LoadSceneText(SettingsScene(o)));
        Step();
    }
    void ClickRow(const char* row, int i) {
        PressDirectly(std::string("Canvas/Settings/") + row + "/" + std::to_string(i));
    }
    void Open() { PressDirectly("Canvas/Open"); }

    // The selected position of each row: its one non-interactable button.
    std::vector<int> Selected() {
        std::vector<int> out;
        for (const Row& r : kRows) {
            // Stays -1 if no button in the row is marked, which is what the test with an unusable
            // stored frame rate expects.
            int selected = -1;
            for (int i = 0; i < r.count; ++i) {
                auto* b = Get<ui::Button>(std::string("Canvas/Settings/") + r.name + "/" + std::to_string(i));
                if (b && !b->interactable) {
                    // A second marked button in the same row fails the test here instead of
                    // silently replacing the first one.
                    EXPECT_EQ(selected, -1) << r.name << " marks two buttons";
                    selected = i;
                }
            }
            out.push_back(selected);
        }
        return out;
    }

    SettingsManager* Manager() { return Get<SettingsManager>("Manager"); }
    int Quality() { return world().System<QualitySettings>().GetQualityLevel(); }
    MobileControlMode Mode() { return world().System<VehicleControls>().mode(); }
    int Fps() { return world().System<Application>().targetFrameRate(); }
    LightShadows Shadows() { return Get<Light>("Sun")->shadows; }
    // Puts choices in the preferences as if an earlier run had saved them. Save also sets
    // kDefaultSettings to 1, so the flag is written along with the values. Keys not passed in stay
    // as they were.
    void Store(std::initializer_list<std::pair<std::string_view, int>> values) {
        prefs().SetInt(keys::kDefaultSettings, 1);
        for (const auto& [k, v] : values) prefs().SetInt(k, v);
    }
};

// Defaults are applied but not written: the absence of all five keys is what later lets the panel
// tell a first run from a saved one.
TEST_F(SettingsTest, FirstRunAppliesDefaultsStoresNothingAndMarksThem) {
    Start();
    EXPECT_EQ(Quality(), 4);
    EXPECT_EQ(Mode(), MobileControlMode::SteeringWheel);
    EXPECT_EQ(Fps(), 60);
    EXPECT_EQ(Shadows(), LightShadows::Soft);
    for (auto key : {keys::kDefaultSettings, keys::kGraphicQuality, keys::kVehicleControl, keys::kFpsValueControl,
                     keys::kShadowActiveControl})
        EXPECT_FALSE(prefs().HasKey(key)) << key;

    Open();
    // These positions match the values checked above: quality 4, steering wheel at 0, 60 frames a
    // second at 2 and soft shadows at 1.
    EXPECT_EQ(Selected(), (std::vector<int>{4, 0, 2, 1}));
}

// Clicking only moves the selection; Save is the step that both writes the keys and applies the
// values. Every row is moved off its default, so a row that Save skipped would show up.
TEST_F(SettingsTest, SaveStoresAndAppliesEveryRow) {
    Start();
    Open();
    ClickRow("Quality", 1);
    ClickRow("Control", 2);
    ClickRow("Fps", 0);
    ClickRow("Shadow", 0);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(Fps(), 60);  // a click applies nothing

    PressDirectly("Canvas/Settings/Save");
    EXPECT_EQ(prefs().GetInt(keys::kDefaultSettings), 1);
    EXPECT_EQ(prefs().GetInt(keys::kGraphicQuality), 1);
    EXPECT_EQ(prefs().GetInt(keys::kVehicleControl), 2);
    EXPECT_EQ(prefs().GetInt(keys::kFpsValueControl), 0);
    EXPECT_EQ(prefs().GetInt(keys::kShadowActiveControl), 0);
    EXPECT_EQ(Quality(), 1);
    EXPECT_EQ(Mode(), MobileControlMode::Joystick);
    EXPECT_EQ(Fps(), 30);
    EXPECT_EQ(Shadows(), LightShadows::None);
}

// Back has two sources. Before any save it returns to the defaults, here index 2 and 60 frames a
// second, and writes nothing; after a save it returns to the stored choice, here index 1 and 45.
TEST_F(SettingsTest, BackDiscardsTheEditsAndReappliesStoredOrDefaults) {
    Start();
    Open();
    ClickRow("Fps", 0);
    PressDirectly("Canvas/Settings/Back");
    EXPECT_EQ(Fps(), 60);
    EXPECT_EQ(Manager()->FpsValueControlIndex(), 2);
    EXPECT_FALSE(prefs().HasKey(keys::kFpsValueControl));

    ClickRow("Fps", 1);
    PressDirectly("Canvas/Settings/Save");
    // Moves the live rate away from the stored one. Reading 45 after Back then proves that Back
    // applies the stored value again, and does not merely drop the edit.
    world().System<Application>().SetTargetFrameRate(-1);  // something else changed it
    ClickRow("Fps", 0);
    PressDirectly("Canvas/Settings/Back");
    EXPECT_EQ(Fps(), 45);
    EXPECT_EQ(prefs().GetInt(keys::kFpsValueControl), 1);
}

// Before the first save the panel keeps the edits (the pause button closed it
// without Save or Back); after a save it shows what is stored, and Save
// stores what it shows.
TEST_F(SettingsTest, ReopeningShowsTheEditsBeforeTheFirstSaveAndTheStoredChoicesAfter) {
    Start();
    ClickRow("Quality", 0);
    ClickRow("Fps", 0);
    Open();
    // The two zeros for quality and frame rate are the edits made before opening; control 0 and
    // shadow 1 are still the defaults.
    EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0, 1}));
    PressDirectly("Canvas/Settings/Save");
    EXPECT_EQ(prefs().GetInt(keys::kGraphicQuality), 0);
    EXPECT_EQ(prefs().GetInt(keys::kFpsValueControl), 0);

    // Now a save exists, so opening throws these two edits away. The second Save therefore writes
    // control 0 and shadow 1, not the 3 and 0 clicked here.
    ClickRow("Control", 3);
    ClickRow("Shadow", 0);
    Open();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0, 1}));
    PressDirectly("Canvas/Settings/Save");
    EXPECT_EQ(prefs().GetInt(keys::kVehicleControl), 0);
    EXPECT_EQ(prefs().GetInt(keys::kShadowActiveControl), 1);
}

TEST_F(SettingsTest, StoredFrameRateOutsideTheTableLeavesRateAndIndex) {
    // The frame-rate row has positions 0 to 2, so the stored 3 is one past the end. The other
    // three values are valid and must still be applied.
    Store({{keys::kGraphicQuality, 2},
           {keys::kVehicleControl, 1},
           {keys::kFpsValueControl, 3},
           {keys::kShadowActiveControl, 0}});
    // The live rate of 45 and the initial index of 1 are planted before loading. Both differ from
    // the defaults of 60 and 2, so falling back to a default would be noticed.
    world().System<Application>().SetTargetFrameRate(45);
    Start({.initialFpsIndex = 1});
    EXPECT_EQ(Fps(), 45);
    EXPECT_EQ(Manager()->FpsValueControlIndex(), 1);
    EXPECT_EQ(Quality(), 2);
    EXPECT_EQ(Mode(), MobileControlMode::TouchScreen);
    EXPECT_EQ(Shadows(), LightShadows::None);
    Open();
    // The marks come from the stored values, not from the manager's index: that is still 1, yet
    // button 1 is not marked.
    EXPECT_EQ(Selected(), (std::vector<int>{2, 1, -1, 0})) << "no frame-rate button is the stored one";
}

// Unlike the frame rate, a stored quality that is out of range is pulled to the nearest level: 9
// becomes 4 and -3 becomes 0, both in what is applied and in the button marked.
TEST_F(SettingsTest, StoredQualityOutsideTheLevelsIsClamped) {
    // The expected 4 for the high case is the last of five levels, so the number of levels is
    // pinned first.
    ASSERT_EQ(world().System<QualitySettings>().levels().size(), 5u);
    for (const auto& [stored, level] : {std::pair{9, 4}, std::pair{-3, 0}}) {
        SCOPED_TRACE(stored);
        Store({{keys::kGraphicQuality, stored}});
        Start();
        EXPECT_EQ(Quality(), level);
        Open();
        EXPECT_EQ(Selected()[0], level);
    }
    EXPECT_FALSE(log().Contains("does not exist"));
}

TEST_F(SettingsTest, PrivacyButtonOpensTheFormOnlyWhenConsentRequiresIt) {
    using consent::PrivacyOptionsRequirementStatus;
    struct Case {
        bool consentManager;
        PrivacyOptionsRequirementStatus status;
        bool panel;
        int forms;
        bool panelShown;
    };
    // The form needs both a consent manager and the Required status. In the other cases the press
    // falls back to the information panel, provided the manager has a reference to it; the last
    // case has neither and shows nothing.
    const Case cases[] = {
        {false, PrivacyOptionsRequirementStatus::Required, true, 0, true},
        {true, PrivacyOptionsRequirementStatus::Required, true, 1, false},
        {true, PrivacyOptionsRequirementStatus::NotRequired, true, 0, true},
        {false, PrivacyOptionsRequirementStatus::NotRequired, false, 0, false},
    };
    auto& sdk = world().System<consent::ConsentService>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "manager " << c.consentManager << " panel " << c.panel);
        // Set before Start, because the consent manager sends its request as the scene starts up.
        sdk.Script().privacyStatus = c.status;
        // The service's count runs on across the cases, so each case compares the difference and
        // not the total.
        const int before = sdk.PrivacyFormsShown();
        Start({.privacyPanel = c.panel, .consentManager = c.consentManager});
        Step(2);  // the consent update reports back
        PressDirectly("Canvas/Settings/Privacy");
        EXPECT_EQ(sdk.PrivacyFormsShown() - before, c.forms);
        EXPECT_EQ(Active("Canvas/PrivacyInfo"), c.panelShown);
        // The surviving manager would answer for the next case's scene.
        if (GameObject* o = world().Find("Consent")) world().DestroyImmediateSilently(o);
    }
}

// The scripted error must still finish the step: the request ends and ads are allowed. The manager
// then outlives the scene change, and the request count of 1 shows that the second copy did not
// ask again.
TEST_F(SettingsTest, ConsentStepRunsOncePerRunAndAFailureStillEndsIt) {
    auto& sdk = world().System<consent::ConsentService>();
    sdk.Script().update = consent::Outcome::Error;
    Start({.consentManager = true});
    ConsentManager* first = ConsentManager::Instance();
    ASSERT_NE(first, nullptr);
    // One frame has run inside Start and the answer is still pending; it takes the two steps below
    // to arrive.
    EXPECT_TRUE(first->IsRequesting());
    Step(2);
    EXPECT_FALSE(first->IsRequesting());
    EXPECT_TRUE(first->CanShowAds());

    // Back in a scene that holds another copy: the newcomer's object goes.
    ASSERT_TRUE(LoadSceneText(SettingsScene({.consentManager = true})));
    Step(3);
    EXPECT_EQ(ConsentManager::Instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<ConsentManager>().size(), 1u);
    EXPECT_EQ(sdk.UpdateRequests(), 1);
}

}  // namespace
}  // namespace cordon::game
