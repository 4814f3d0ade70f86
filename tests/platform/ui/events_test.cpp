// Pointer routing: clicks, scene-bound and code-added listeners, hit testing,
// pointer triggers, joystick and slider drags, clicks by object path.
#include "tests/platform/ui/UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace cordon::ui::testing {
namespace {

using input::InputEvent;

// Adds one button to the UI fixture. Elements are placed by their centre, so it spans x 400 to 600
// and y 450 to 550, which the tap points below rely on.
class EventsTest : public UiTest {
protected:
    EventsTest() {
        buttonObject = Element("Button", {500, 500}, {200, 100});
        button = buttonObject->AddComponent<Button>();
    }
    GameObject* buttonObject;
    Button* button;
};

TEST_F(EventsTest, ClickReachesSceneBoundHandlersWithTheirArgument) {
    // A scene-bound call names its handler as text and carries its argument boxed, so calls with
    // an int, a string or no argument can share one list.
    button->onClick.persistent.push_back(Call("OnInt", detail::ToHandlerArg(7)));
    button->onClick.persistent.push_back(Call("OnString", detail::ToHandlerArg(std::string("Garage"))));
    button->onClick.persistent.push_back(Call("OnPlain"));
    Tap({450, 520});
    // Take also empties the log, so each check sees only what happened since the one before.
    EXPECT_EQ(Take(), (Lines{"int 7", "string Garage", "plain"}));
    Tap({700, 520});  // beside the button
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsTest, SceneBoundCallsRunFirstAndSurviveRemoveAllListeners) {
    button->onClick.AddListener([this] { log.push_back("code 1"); });
    // Added between the two code listeners on purpose: it still runs first, so the order comes
    // from the kind of listener and not from when it was added.
    button->onClick.persistent.push_back(Call("OnPlain"));
    button->onClick.AddListener([this] { log.push_back("code 2"); });
    button->Press();
    EXPECT_EQ(Take(), (Lines{"plain", "code 1", "code 2"}));
    button->onClick.RemoveAllListeners();
    button->Press();
    EXPECT_EQ(Take(), (Lines{"plain"}));
}

TEST_F(EventsTest, NonInteractableOrInactiveButtonSendsNothing) {
    button->onClick.persistent.push_back(Call("OnPlain"));
    button->onClick.AddListener([this] { log.push_back("code"); });
    button->interactable = false;
    LogCapture capture;
    // Press, a tap and a click by path are three separate ways in, and the one Take below covers
    // them all.
    button->Press();
    Tap({500, 500});
    EXPECT_FALSE(ClickByPath(world, "Canvas/Button"));
    EXPECT_TRUE(capture.Contains("UI click on 'Canvas/Button'"));
    EXPECT_TRUE(capture.Contains("not interactable"));
    EXPECT_TRUE(Take().empty());

    button->interactable = true;
    buttonObject->SetActive(false);
    EXPECT_FALSE(ClickByPath(world, "Canvas/Button"));
    EXPECT_TRUE(capture.Contains("inactive"));
    buttonObject->SetActive(true);
    // Disabling the canvas component is enough to stop clicks, although the canvas object and the
    // button both stay active.
    canvas->SetEnabled(false);
    EXPECT_FALSE(ClickByPath(world, "Canvas/Button"));
    Tap({500, 500});
    EXPECT_TRUE(Take().empty());
    canvas->SetEnabled(true);
    EXPECT_FALSE(ClickByPath(world, "Canvas/Nothing"));
    EXPECT_TRUE(capture.Contains("'Canvas/Nothing': no such object"));
    // With everything restored the same path works, so the refusals above came from the state and
    // not from a wrong path.
    EXPECT_TRUE(ClickByPath(world, "Canvas/Button"));
    EXPECT_EQ(Take(), (Lines{"plain", "code"}));
}

TEST_F(EventsTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    GameObject* otherObject = Element("Other", {900, 500}, {200, 100});
    Button* other = otherObject->AddComponent<Button>();
    button->onClick.AddListener([this] { log.push_back("button"); });
    other->onClick.AddListener([this] { log.push_back("other"); });

    Frame({InputEvent::PointerDown(0, {500, 500})});
    // The press belongs to one button and the release lands on another, so neither is clicked.
    Frame({InputEvent::PointerUp(0, {900, 500})});
    EXPECT_TRUE(Take().empty());

    // Wandering off and back before the release still clicks (no drag handler here).
    Frame({InputEvent::PointerDown(1, {500, 500}), InputEvent::PointerMove(1, {900, 500})});
    // The pointer went 400 px away, yet the press is kept, because no drag handler was there to
    // take the pointer over.
    Frame({InputEvent::PointerMove(1, {510, 500}), InputEvent::PointerUp(1, {510, 500})});
    EXPECT_EQ(Take(), (Lines{"button"}));

    // Two fingers on two buttons: each release clicks its own.
    Frame({InputEvent::PointerDown(0, {500, 500}), InputEvent::PointerDown(1, {900, 500})});
    // The fingers lift in the reverse order of their presses, and the clicks follow the order of
    // the releases.
    Frame({InputEvent::PointerUp(1, {900, 500}), InputEvent::PointerUp(0, {500, 500})});
    EXPECT_EQ(Take(), (Lines{"other", "button"}));
}

TEST_F(EventsTest, HitTestingPicksTheTopmostTarget) {
    // Spans 300 to 700 on both axes, so it covers the whole button.
    GameObject* panel = Element("Panel", {500, 500}, {400, 400});  // later sibling, over the button
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), panel);
    // Child positions count from the panel's lower left corner: 300 + 200 puts this centre at 500,
    // so the child spans 475 to 525.
    GameObject* child = Element("Child", {200, 200}, {50, 50}, panel);  // panel-local centre
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), child);
    EXPECT_EQ(&ui.Raycast({350, 350})->gameObject(), panel);

    // From here on targets are switched off one by one in different ways: the raycast flag, the
    // active state and the enabled image. Each time the hit falls through to the next one below.
    child->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), panel);
    panel->SetActive(false);
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), buttonObject);
    panel->SetActive(true);
    panel->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), buttonObject);
    // The child is still no raycast target and the panel's image is off, so the button is the
    // single hit left.
    EXPECT_EQ(ui.RaycastAll({500, 500}).size(), 1u);

    // A second canvas with a higher sorting order draws over the first.
    GameObject* top = world.CreateObject("Top");
    Canvas* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 5;
    GameObject* cover = Element("Cover", {500, 500}, {10, 10}, top);
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), cover);
    // Below the first canvas now, so the button wins again although the cover was created later.
    topCanvas->sortingOrder = -5;
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), buttonObject);
    topCanvas->renderMode = RenderMode::WorldSpace;  // not hit by screen pointers
    // The high order is put back so that the render mode alone explains why the cover is not hit.
    topCanvas->sortingOrder = 5;
    EXPECT_EQ(&ui.Raycast({500, 500})->gameObject(), buttonObject);
}

TEST_F(EventsTest, AnImageOverTheButtonBlocksIt) {
    button->onClick.AddListener([this] { log.push_back("button"); });
    // It has no click handler, yet its image takes the pointer; the tap does not pass through to
    // the button below. It spans 475 to 525, so the later tap at 420 misses it.
    Element("Blocker", {500, 500}, {50, 50});
    Tap({500, 500});
    EXPECT_TRUE(Take().empty());
    Tap({420, 500});
    EXPECT_EQ(Take(), (Lines{"button"}));
}

TEST_F(EventsTest, TriggerEntriesReceivePointerIdAndPosition) {
    // Added after the fixture's Button, so it comes second when both receive the same click.
    auto* trigger = buttonObject->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Builds a listener that writes its label, the pointer id and the whole-pixel position. The
    // label is captured as a pointer, which is fine for string literals because they live for the
    // whole program.
    const auto record = [&seen](const char* what) {
        return [&seen, what](const PointerEventData& e) {
            seen.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " +
                           std::to_string(static_cast<int>(e.position.x)) + "," +
                           std::to_string(static_cast<int>(e.position.y)));
        };
    };
    trigger->Add(EventTriggerType::PointerDown).AddListener(record("down"));
    trigger->Add(EventTriggerType::PointerUp).AddListener(record("up"));
    trigger->Add(EventTriggerType::PointerClick).AddListener(record("click"));
    // Entry 0 is the PointerDown one, added first. Trigger entries take scene-bound calls just as
    // onClick does.
    trigger->triggers[0].callback.persistent.push_back(Call("OnPlain"));
    button->onClick.AddListener([&seen] { seen.push_back("onClick"); });

    Frame({InputEvent::PointerDown(3, {450, 510})});
    EXPECT_EQ(seen, (Lines{"down 3 450,510"}));
    EXPECT_EQ(Take(), (Lines{"plain"}));
    // The release is 10 px away from the press, so the texts show that up and click carry the
    // release position.
    Frame({InputEvent::PointerUp(3, {460, 520})});
    // Both components on the object get the click, in component order.
    EXPECT_EQ(seen, (Lines{"down 3 450,510", "up 3 460,520", "onClick", "click 3 460,520"}));
}

TEST_F(EventsTest, EnterAndExitFollowTheHoveredObject) {
    auto* trigger = buttonObject->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerEnter).AddListener([this](const PointerEventData&) {
        log.push_back("enter");
    });
    trigger->Add(EventTriggerType::PointerExit).AddListener([this](const PointerEventData&) { log.push_back("exit"); });
    using input::kMousePointerId;
    // Two moves inside the button give one enter: it marks a change of the hovered object, not
    // each move.
    Frame({InputEvent::PointerMove(kMousePointerId, {500, 500}), InputEvent::PointerMove(kMousePointerId, {510, 500})});
    EXPECT_EQ(Take(), (Lines{"enter"}));
    Frame({InputEvent::PointerMove(kMousePointerId, {1500, 500})});
    EXPECT_EQ(Take(), (Lines{"exit"}));
    Tap({500, 500}, 2);  // a touch hovers only while it is down
    EXPECT_EQ(Take(), (Lines{"enter", "exit"}));
}

TEST_F(EventsTest, DragOntoAnotherHandlerCancelsTheClick) {
    // A button on a draggable area: the button takes the press, but moving
    // past the threshold hands the pointer to the area's drag, and the button
    // is released without a click.
    GameObject* area = Element("Area", {500, 500}, {800, 800});
    area->AddComponent<EventTrigger>()->Add(EventTriggerType::Drag).AddListener([this](const PointerEventData& e) {
        log.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });
    // Local 400 plus the area's edge at 100 gives a centre of 500, so the points below hit this
    // button first.
    GameObject* b = Element("B", {400, 400}, {100, 100}, area);
    Button* inner = b->AddComponent<Button>();
    inner->onClick.AddListener([this] { log.push_back("click"); });

    Frame({InputEvent::PointerDown(0, {500, 500}), InputEvent::PointerMove(0, {505, 500})});
    EXPECT_TRUE(inner->IsPressed());
    EXPECT_TRUE(Take().empty());  // below the threshold
    // The first delta is 530 - 505 = 25, measured from the last pointer position and not from the
    // press at 500, which would give 30.
    Frame({InputEvent::PointerMove(0, {530, 500}), InputEvent::PointerMove(0, {540, 500})});
    EXPECT_EQ(Take(), (Lines{"drag 25", "drag 10"}));
    EXPECT_FALSE(inner->IsPressed());
    // The release is back over the button, but the drag has already cancelled its press, so no
    // click follows.
    Frame({InputEvent::PointerMove(0, {500, 500}), InputEvent::PointerUp(0, {500, 500})});
    EXPECT_EQ(Take(), (Lines{"drag -40"}));

    Tap({500, 500});  // without the drag it is a click
    EXPECT_EQ(Take(), (Lines{"click"}));
}

TEST_F(EventsTest, JoystickFollowsThePointerAndResetsOnRelease) {
    GameObject* stickObject = Element("Stick", {1000, 300}, {200, 200});
    GameObject* knobObject = Element("Knob", {100, 100}, {50, 50}, stickObject);
    RectTransform* knob = knobObject->GetComponent<RectTransform>();
    // Anchored at the stick's centre, so anchoredPosition is the knob's offset from the middle.
    knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
    knob->anchoredPosition = {0, 0};
    // The knob lies over the middle of the stick and would otherwise take the presses meant for
    // it.
    knobObject->GetComponent<Image>()->raycastTarget = false;
    auto* stick = stickObject->AddComponent<Joystick>();
    stick->handle = knob;
    stick->deadZone = 0.1f;

    // Half the stick's width is a radius of 100 px, so 50 px to the right gives 50 / 100 = 0.5.
    Frame({InputEvent::PointerDown(0, {1050, 300})});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
    EXPECT_EQ(knob->anchoredPosition, Vector2(50, 0));
    // 300 px is three radii; the vector is cut to length 1 and keeps its direction.
    Frame({InputEvent::PointerMove(0, {1000, 600})});  // far above: limited to length 1
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    // 5 px is 0.05 of the radius, under the dead zone of 0.1, so the direction is exactly zero.
    Frame({InputEvent::PointerMove(0, {1005, 300})});  // inside the dead zone
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    // This point is outside the stick's rectangle, yet the release still reaches it and centres
    // the knob.
    Frame({InputEvent::PointerMove(0, {800, 100}), InputEvent::PointerUp(0, {800, 100})});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));

    // (3, 4) has length 5, so it scales to (0.6, 0.8).
    Frame({InputEvent::Joystick("Canvas/Stick", {3, 4})});  // scripted, limited the same way
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.8f);
    stick->ResetInput();
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));
}

TEST_F(EventsTest, SliderTakesItsValueFromThePointer) {
    GameObject* s = Element("Slider", {1000, 800}, {400, 40});  // x from 800 to 1200
    auto* slider = s->AddComponent<Slider>();
    // The range is set before the listener is added, so only changes made by the pointer are
    // recorded.
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    // 100 px into the 400 px track is 0.25, and 10 + 0.25 × 10 = 12.5.
    Frame({InputEvent::PointerDown(0, {900, 800})});
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    Frame({InputEvent::PointerMove(0, {1500, 800})});  // past the end: the maximum
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    Frame({InputEvent::PointerUp(0, {1500, 800})});
    // The release repeats the position and adds no third entry, as the value did not change.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 20.0f}));
    slider->interactable = false;
    // Would set the minimum, 10, if the slider still accepted input.
    Tap({800, 800});
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
}

TEST_F(EventsTest, ClickByPathReachesTriggerHandlersToo) {
    auto* trigger = buttonObject->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown).AddListener([this](const PointerEventData&) { log.push_back("down"); });
    trigger->Add(EventTriggerType::PointerUp).AddListener([this](const PointerEventData&) { log.push_back("up"); });
    button->onClick.AddListener([this] { log.push_back("click"); });
    // One click event produces the whole press, release and click sequence within a single frame.
    Frame({InputEvent::Click("Canvas/Button")});
    EXPECT_EQ(Take(), (Lines{"down", "up", "click"}));
    // A click by path is a press at the button's centre: a panel drawn over
    // it takes the press, and the click fails naming the panel.
    GameObject* cover = Element("Cover", {500, 500}, {1000, 1000});
    LogCapture capture;
    EXPECT_FALSE(ClickByPath(world, "Canvas/Button"));
    EXPECT_TRUE(capture.Contains("UI click on 'Canvas/Button': 'Canvas/Cover' covers it at (500, 500)"));
    EXPECT_TRUE(Take().empty());
    // A graphic that lets pointers through covers nothing.
    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(ClickByPath(world, "Canvas/Button"));
    EXPECT_EQ(Take(), (Lines{"down", "up", "click"}));
}

// A scripted joystick deflection is a finger held at the point that gives it,
// hit-tested like any press: a cover over the stick stops it.
TEST_F(EventsTest, ScriptedJoystickIsAHeldPointer) {
    auto* stick = Element("Stick", {1000, 300}, {200, 200})->AddComponent<Joystick>();
    // The finger is held at the centre plus 0.5 of the 100 px radius, which is (1050, 300), the
    // point named in the log text at the end.
    Frame({InputEvent::Joystick("Canvas/Stick", {0.5f, 0})});
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    // An ordinary drag ignored a 5 px move in the test above, so a joystick must not wait for that
    // threshold.
    Frame({InputEvent::Joystick("Canvas/Stick", {0.53f, 0})});  // 3 px: the knob follows the finger at once
    EXPECT_NEAR(stick->Horizontal(), 0.53f, 1e-5f);
    Frame({InputEvent::Joystick("Canvas/Stick", {0, -1})});
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
    // Zero ends the hold. The next deflection is then a new press, which is hit-tested again and
    // meets the cover.
    Frame({InputEvent::Joystick("Canvas/Stick", {0, 0})});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));

    Element("Cover", {1000, 300}, {400, 400});
    LogCapture capture;
    Frame({InputEvent::Joystick("Canvas/Stick", {0.5f, 0})});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    EXPECT_TRUE(capture.Contains("'Canvas/Cover' covers it at (1050, 300)"));
}

}  // namespace
}  // namespace cordon::ui::testing
