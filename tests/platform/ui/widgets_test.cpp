// Widget state: slider clamping and change-only events, input-field
// validation without recursion, dropdown options, toggle, image fill, rich
// text, and the registry.
#include "tests/platform/ui/UiFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace cordon::ui::testing {
namespace {

using input::InputEvent;

// Element, Call, Take, Tap, Frame and world come with the UiTest fixture and its header; this
// class only gives the tests a suite name of their own.
class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, SliderClampsAndRaisesOnlyOnChange) {
    auto* slider = Element("Slider", {500, 500}, {300, 30})->AddComponent<Slider>();
    slider->onValueChanged.persistent.push_back(Call("OnFloat"));
    // A dynamic call is handed the event's own value when it fires, so it must be raised exactly
    // as often as the listener below.
    slider->onValueChanged.persistent.back().dynamic = true;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    // The starting value lies inside the wider range, so this raises nothing and the first entry
    // in seen is the 4 set next.
    slider->SetMaxValue(10);
    slider->SetValue(4);
    slider->SetValue(4);   // same: silent
    slider->SetValue(25);  // clamped to 10
    slider->SetValue(11);  // still 10: silent
    slider->SetValue(-3);  // 0
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    slider->SetMaxValue(5);  // the range shrinks under the value: re-clamped, with notice
    EXPECT_FLOAT_EQ(slider->value(), 5);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.5f);  // half to even
    EXPECT_FLOAT_EQ(slider->value(), 2);
    slider->SetValue(2.4f);  // rounds to the same value: silent
    // Traced: 4 is set, 25 is cut to 10, -3 is raised to 0, the shrunken maximum turns the silent
    // 7 into 5, and 2.5 rounds to 2. Turning whole numbers on adds no entry because 5 is already
    // whole.
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 0, 5, 2}));
    EXPECT_EQ(Take().size(), 5u);  // the scene-bound call got the value each time
    // The value 2 in the range 0 to 5 is 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(WidgetsTest, SliderFromSceneDataIsClampedSilently) {
    GameObject* o = Element("Slider", {500, 500}, {300, 30});
    world.BeginBatch();
    auto* slider = o->AddComponent<Slider>();
    // Plays the part of the scene loader: it writes straight through the field pointer, past
    // SetValue, so nothing clamps or notifies at that moment. The cast relies on the field named
    // "value" being a float.
    struct Setter : FieldVisitor {
        void Visit(std::string_view name, const FieldRef& f) override {
            if (name == "value") *static_cast<float*>(f.ptr) = 9;
        }
    } setter;
    slider->Describe(setter);
    int events = 0;
    // Added before the batch ends, so an event raised by the clamping inside EndBatch would be
    // counted.
    slider->onValueChanged.AddListener([&events](float) { ++events; });
    world.EndBatch();
    // The raw 9 has become 1, the top of the default range, since this test sets no maximum.
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(events, 0);
}

class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        GameObject* o = Element("Name", {500, 500}, {400, 60});
        label = Element("Label", {200, 30}, {400, 60}, o, false)->AddComponent<Text>();
        field = o->AddComponent<InputField>();
        field->textComponent = label;
        // The recorders are registered before any listener a test adds, so they run first and note
        // the text as it was before a test's own listener changes it again.
        field->onValueChanged.AddListener([this](std::string s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](std::string s) { ends.push_back(s); });
    }
    Text* label;
    InputField* field;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypedCharactersPassTheLimitAndTheValidator) {
    field->characterLimit = 5;
    std::vector<std::string> calls;
    // The validator gets the text before the insertion, the position and the typed character. It
    // returns the character to insert, or 0 to refuse it.
    field->onValidateInput = [&calls](const std::u32string& text, int pos, char32_t ch) -> char32_t {
        calls.push_back(EncodeUtf8(text) + "@" + std::to_string(pos));
        if (ch >= U'0' && ch <= U'9') return 0;        // no digits
        // ASCII capitals lie 32 below the small letters: 'a' is 97 and 'A' is 65. The letter ç is
        // outside a to z and passes unchanged.
        if (ch >= U'a' && ch <= U'z') return ch - 32;  // upper-cased
        return ch;
    };
    field->ActivateInputField();
    field->TypeText("ab1çdefg");
    EXPECT_EQ(field->text(), "ABçDE");
    // Eight characters are typed but only six reach the validator. The refused "1" leaves the text
    // alone, so ç is asked about at the same "AB@2", and once ABçDE fills the limit of 5, f and g
    // are dropped unasked. Positions count characters, not bytes: after ABç the position is 3,
    // although ç takes two bytes in UTF-8.
    EXPECT_EQ(calls, (std::vector<std::string>{"@0", "A@1", "AB@2", "AB@2", "ABç@3", "ABçD@4"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "AB", "ABç", "ABçD", "ABçDE"}));
    EXPECT_EQ(label->text, "ABçDE");
    // The field turns markup off on its label, so that a typed "<b>" is displayed rather than
    // taken as a tag.
    EXPECT_FALSE(label->richText);

    changes.clear();
    field->SetText("<b>too long");  // from code: cut to the limit, not validated
    EXPECT_EQ(field->text(), "<b>to");
    // The same text as the field already holds, so it adds no second entry to changes.
    field->SetText("<b>to");
    EXPECT_EQ(changes, (std::vector<std::string>{"<b>to"}));
    field->TypeCharacter(U'\b');
    EXPECT_EQ(field->text(), "<b>t");
}

TEST_F(InputFieldTest, SettingTheTextInsideTheChangeEventDoesNotRecurse) {
    int depth = 0, maxDepth = 0;
    // Traced: "a-b" raises the event, and the SetText("ab") made inside it stores the text but
    // puts off its own event until the running round is over. The second round filters "ab" to
    // "ab", which is no change, and the field settles. Raised directly, the nested event would
    // bring depth to 2.
    field->onValueChanged.AddListener([&](std::string s) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        std::string filtered;
        for (char c : s)
            if (c != '-') filtered += c;
        field->SetText(filtered);  // a filter bound to the change event
        --depth;
    });
    field->SetText("a-b");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(maxDepth, 1);
    // The first listener saw the new text once, then the filtered text once.
    EXPECT_EQ(changes, (std::vector<std::string>{"a-b", "ab"}));
}

TEST_F(InputFieldTest, ListenersThatNeverSettleAreStopped) {
    // Each round makes the text one "x" longer, so it never equals the stored text and would raise
    // events forever without a limit.
    field->onValueChanged.AddListener([this](std::string s) { field->SetText(s + "x"); });
    LogCapture capture;
    field->SetText("a");
    EXPECT_TRUE(capture.Contains("InputField on 'Canvas/Name'"));
    // The recorder runs once a round, so 16 entries mean 16 rounds: "a", "ax" and so on up to "a"
    // with fifteen x.
    EXPECT_EQ(changes.size(), 16u);
}

TEST_F(InputFieldTest, EditingEndsOnReturnOrAPressElsewhere) {
    Tap({500, 500});  // focus by clicking the field
    ASSERT_TRUE(field->isFocused());
    // Events of one frame are applied in their order: "hi" is typed first, then Backspace takes
    // off the "i".
    Frame({InputEvent::Typed("hi"), InputEvent::KeyDown("Backspace"), InputEvent::KeyUp("Backspace")});
    EXPECT_EQ(field->text(), "h");
    Frame({InputEvent::KeyDown("Return")});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h"}));
    Frame({InputEvent::Typed("zz")});  // nobody is focused
    EXPECT_EQ(field->text(), "h");

    field->ActivateInputField();
    Tap({1500, 900});  // on empty screen
    // The end event reports the end of editing, not a change, so it comes a second time with the
    // same "h".
    EXPECT_EQ(ends, (std::vector<std::string>{"h", "h"}));

    field->interactable = false;
    Tap({500, 500});
    EXPECT_FALSE(field->isFocused());
    // Calling TypeText directly does not get past the disabled state either.
    field->TypeText("q");
    EXPECT_EQ(field->text(), "h");
}

TEST_F(WidgetsTest, DropdownOptionsAndValue) {
    Text* caption = Element("Caption", {0, 0}, {10, 10}, nullptr, false)->AddComponent<Text>();
    auto* dd = Element("Quality", {500, 500}, {300, 50})->AddComponent<Dropdown>();
    dd->captionText = caption;
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&seen](int v) { seen.push_back(v); });
    dd->AddOptions({"Low", "Medium", "High"});
    // The value stays at 0 while the options arrive, so the caption is filled in without an event.
    EXPECT_EQ(caption->text, "Low");
    dd->SetValue(2);
    dd->SetValue(2);
    dd->SetValue(9);  // clamped to the last option: no change
    EXPECT_EQ(caption->text, "High");
    dd->SetValueWithoutNotify(1);
    // Skipping the notice skips only the listeners; the caption still follows the value.
    EXPECT_EQ(caption->text, "Medium");
    // Clearing takes the value from 1 back to 0 silently, which is why seen still holds just the 2
    // below.
    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text, "");
    dd->SetValue(3);  // nothing to choose from
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(seen, (std::vector<int>{2}));

    dd->AddOptions({"A", "B"});
    Tap({500, 500});
    EXPECT_TRUE(dd->IsExpanded());
    // Choosing sets the value, raises the event and closes the list in one call.
    dd->Choose(1);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndRaisesOnlyOnChange) {
    GameObject* o = Element("Shadows", {500, 500}, {50, 50});
    Image* check = Element("Check", {25, 25}, {20, 20}, o)->GetComponent<Image>();
    // Takes the mark out of hit testing, so that the tap lands on the toggle's own image.
    check->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&seen](bool v) { seen.push_back(v); });
    Tap({500, 500});
    // The toggle starts on, so the first tap turns it off and the graphic is hidden with it.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    // Already off after the tap, so this adds nothing to seen.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, ImageFillIsClamped) {
    Image* img = Element("Bar", {0, 0}, {10, 10})->GetComponent<Image>();
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-0.5f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    img->SetFillAmount(0.25f);
    EXPECT_EQ(img->fillAmount(), 0.25f);
}

TEST(RichText, StripsKnownTagsAndKeepsTheRest) {
    // Each pair is the input and the expected plain text. A colour that is not valid hex leaves
    // its opening tag as text, while the closing tag is still removed. Inside noparse a tag is
    // kept literally, and an unknown or unfinished tag stays as written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<color=#00FF00>1/3</color>", "1/3"},
        {"<size=40>x</size><size=50%>y</size>", "xy"},
        {"a < b > c", "a < b > c"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad"},
        {"<noparse><b></noparse>", "<b>"},
        {"open <b", "open <b"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;
}

TEST(RichText, RunsCarryTheStyle) {
    const auto runs = ParseRichText("x<b>y<color=#FF000080>z</color></b><size=50%>w", Color::White(), 40);
    // An assertion that stops the test, because the checks below index up to runs[3].
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "x");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    // The last two hex digits are alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_TRUE(runs[2].bold);
    // A percentage is taken of the base size passed in: 50% of 40 is 20. The tag is never closed
    // and holds to the end of the text.
    EXPECT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[3].color, Color::White());
}

TEST_F(WidgetsTest, TextWithMarkupOffShowsTheTagsAsTyped) {
    Text* t = Element("Name", {0, 0}, {10, 10}, nullptr, false)->AddComponent<Text>();
    t->text = "<b>Ali</b>";
    EXPECT_EQ(t->PlainText(), "Ali");
    t->richText = false;
    EXPECT_EQ(t->PlainText(), "<b>Ali</b>");
    ASSERT_EQ(t->Runs().size(), 1u);
    EXPECT_FALSE(t->Runs()[0].bold);
}

TEST(UiModule, RegistersEveryComponentAndItsFields) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    // This list is kept by hand, so a new component is covered only once its name is added here.
    for (const char* name : {"Canvas", "RectTransform", "Text", "Image", "Button", "Toggle", "Slider", "Dropdown",
                             "InputField", "EventTrigger", "Joystick"})
        EXPECT_TRUE(registry.Has(name)) << name;
    // The loader reaches a button's scene-bound calls through Describe.
    auto made = registry.Find("Button")->make();
    struct Finder : FieldVisitor {
        std::vector<std::string> calls;
        void Visit(std::string_view name, const FieldRef& f) override {
            if (f.kind == FieldKind::Calls) calls.emplace_back(name);
        }
    } finder;
    made->Describe(finder);
    // Compared as a whole list, so a second call field on Button would fail here as well as a
    // missing onClick.
    EXPECT_EQ(finder.calls, (std::vector<std::string>{"onClick"}));
}

}  // namespace
}  // namespace cordon::ui::testing
