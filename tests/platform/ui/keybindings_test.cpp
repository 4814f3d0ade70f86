// Keyboard controls press on-screen buttons and move on-screen joysticks the
// way a finger would, only while the control is shown; broken control files
// name the field.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyBindings.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace cordon::ui::testing {
namespace {

// A hold control: what its pointer does, in order.
class Holder : public Component, public PointerDownHandler, public PointerUpHandler {
    CORDON_COMPONENT(Holder)
public:
    // Must be set before any pointer event arrives, as both handlers write through it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { log->push_back(gameObject().name() + " down"); }
    void OnPointerUp(const PointerEventData&) override { log->push_back(gameObject().name() + " up"); }
};

// Lays out controls that do not overlap and binds keys to them by path. All of them write to one
// log, so tests can check the order across controls as well as what fired.
class KeyBindingTest : public UiTest {
protected:
    KeyBindingTest() {
        drive = Element("Drive", {200, 200}, {100, 100});
        drive->AddComponent<Button>()->onClick.AddListener([this] { log.push_back("drive"); });
        exit = Element("Exit", {400, 200}, {100, 100});
        exit->AddComponent<Button>()->onClick.AddListener([this] { log.push_back("exit"); });
        armour = Element("Armour", {600, 200}, {100, 100});
        armour->AddComponent<Holder>()->log = &log;
        stick = Element("Stick", {800, 200}, {200, 200})->AddComponent<Joystick>();
        slider = Element("Slider", {1000, 200}, {40, 400})->AddComponent<Slider>();

        KeyBindings b;
        // The order of the paths is the priority: Drive wins over Exit while both are shown.
        b.buttons.push_back({"E", "Board or leave", {"Canvas/Drive", "Canvas/Exit"}});
        b.buttons.push_back({"R", "Armour up", {"Canvas/Armour"}});
        // The keys stand in the order up, down, left, right.
        b.joysticks.push_back({"Canvas/Stick", "Walk", {"W"}, {"S"}, {"A"}, {"D"}});
        // The last value is the speed: 0.5 units of slider value a second while the key is held.
        b.sliders.push_back({"Canvas/Slider", "Nozzle", {"PageUp"}, {"PageDown"}, 0.5f});
        world.System<KeyBindingSystem>().SetBindings(std::move(b));
    }
    // Runs one frame for each key change, so a key's press and release fall in separate frames.
    void Key(const std::string& k, bool down) {
        Frame({down ? input::InputEvent::KeyDown(k) : input::InputEvent::KeyUp(k)});
    }
    GameObject *drive, *exit, *armour;
    Joystick* stick;
    Slider* slider;
};

TEST_F(KeyBindingTest, KeyPressesTheFirstShownButtonOfItsList) {
    Key("E", true);
    EXPECT_TRUE(Take().empty());  // a click comes with the release, as a tap's does
    Key("E", false);
    EXPECT_EQ(Take(), (Lines{"drive"}));

    drive->SetActive(false);  // in the vehicle only the exit button is shown
    Key("E", true);
    Key("E", false);
    EXPECT_EQ(Take(), (Lines{"exit"}));

    // Nothing shown, nothing pressed; a hidden canvas hides all of them.
    exit->SetActive(false);
    // Both buttons are hidden for this press. For the next one Drive is active again but its
    // canvas is not, and the one Take below covers both.
    Key("E", true);
    Key("E", false);
    drive->SetActive(true);
    canvasObject->SetActive(false);
    Key("E", true);
    Key("E", false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(KeyBindingTest, HoldButtonsAreHeldWhileTheKeyIs) {
    Key("R", true);
    // Frames without key events must not repeat the press while the key stays down.
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"Armour down"}));
    Key("R", false);
    EXPECT_EQ(Take(), (Lines{"Armour up"}));
}

TEST_F(KeyBindingTest, APanelOverTheButtonTakesThePress) {
    // Spans x 50 to 550. The key's press is hit-tested like a finger's, and a covered Drive does
    // not make the key fall back to Exit.
    Element("Panel", {300, 200}, {500, 300});  // over both, drawn after, so on top
    Key("E", true);
    Key("E", false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(KeyBindingTest, DirectionKeysDeflectTheJoystick) {
    Key("W", true);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);
    Key("D", true);
    // Up and right together give (1, 1), which is cut to length 1: 1 / √2 = 0.7071 on each axis.
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    Key("W", false);
    Key("D", false);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(stick->Direction(), (Vector2{0, 0}));

    // A finger's deflection is not taken back by keys that are up.
    stick->SetInput({-1, 0});
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1);
}

TEST_F(KeyBindingTest, HeldKeysMoveASliderAtItsSpeedWithinItsRange) {
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Key("PageUp", true);  // 0.02 s frames
    // With the key's own frame this makes 50 frames, or 1 s, and 1 × 0.5 = 0.5. The tolerance is
    // just over the 0.01 that one frame adds.
    for (int i = 0; i < 49; ++i) Frame();
    EXPECT_NEAR(slider->value(), 0.5f, 0.011f);
    EXPECT_FALSE(seen.empty());  // as a drag would, it tells its listeners
    // Two more seconds would reach 1.5; the value stops at the maximum of 1.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Key("PageUp", false);
    slider->interactable = false;
    // Without the switch above, PageDown would lower the value; a slider that is not interactable
    // ignores its keys.
    Key("PageDown", true);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST(KeyBindingFileTest, BrokenFilesNameTheField) {
    // Each row pairs a broken file with text its first error must contain: the path of the field,
    // then the problem. The row with E and e shows that key names are compared without regard to
    // case and reported in one spelling.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"buttons": [{"key": "Banana", "action": "x", "press": ["A"]}]})",
         "buttons[0].key: 'Banana' is not a key name"},
        {R"({"buttons": [{"key": "E", "action": "x", "press": []}]})",
         "buttons[0].press: expected a list of object paths"},
        {R"({"buttons": [{"key": "E", "press": ["A"]}]})", "buttons[0].action: expected a text"},
        {R"({"buttons": [{"key": "E", "action": "x", "press": ["A"]}, {"key": "e", "action": "y", "press": ["B"]}]})",
         "buttons[1].key: 'E' is bound twice"},
        {R"({"joysticks": [{"path": "S", "action": "Walk", "up": "W", "down": "S", "left": "A"}]})",
         "joysticks[0].right: missing"},
        {R"({"help": [{"keys": "F1", "action": "Help", "colour": 1}]})", "help[0].colour: unknown field"},
        {R"({"buttons": {}})", "buttons: expected an array"},
        {R"({"sliders": [{"path": "S", "action": "Aim", "up": "PageUp", "down": "PageDown", "speed": 0}]})",
         "sliders[0].speed: expected a number above 0"},
    };
    test::TempDir dir;
    const auto file = dir.Path() / "controls.json";
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the load. Opening it again for the next row replaces the old content.
        std::ofstream(file) << c.json;
        KeyBindings b;
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadKeyBindings(file, b, errors)) << c.json;
        // Stops the test here when the list is empty, because the next lines read errors[0].
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("controls.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace cordon::ui::testing
