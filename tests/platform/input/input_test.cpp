// The input layer: per-frame key semantics, axes, touch slots, device flags
// and the script form of events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace cordon::input {
namespace {

class InputTest : public ::testing::Test {
protected:
    // Injects the events and runs one frame, so the events of one call are seen together. Called
    // with none, it lets a frame pass, which is how tests watch one-frame states end.
    void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& e : events) in.Inject(e);
        world.Step(0.02f);
    }
    World world;
    // Declared after the world because members are initialised in order and this reference is
    // taken from it.
    InputSystem& in = world.System<InputSystem>();
};

TEST_F(InputTest, KeyDownHeldUpAreSeenInTheRightFramesOnly) {
    Frame({InputEvent::KeyDown("C")});
    EXPECT_TRUE(in.GetKeyDown("C"));
    EXPECT_TRUE(in.GetKey("C"));
    EXPECT_FALSE(in.GetKeyUp("C"));
    Frame({InputEvent::KeyDown("C")});  // a repeat while held is no new press
    EXPECT_FALSE(in.GetKeyDown("C"));
    EXPECT_TRUE(in.GetKey("c"));  // names are matched case-insensitively
    Frame({InputEvent::KeyUp("C")});
    EXPECT_TRUE(in.GetKeyUp("C"));
    EXPECT_FALSE(in.GetKey("C"));
    // The release is an edge that lasts one frame; an empty frame is enough to end it.
    Frame();
    EXPECT_FALSE(in.GetKeyUp("C"));
}

TEST_F(InputTest, TapWithinOneFrameReadsDownAndUpButNotHeld) {
    // "1" and "Alpha1" name the same key. If they were kept apart, the release would miss the
    // press and the key would read as held.
    Frame({InputEvent::KeyDown("1"), InputEvent::KeyUp("Alpha1")});
    EXPECT_TRUE(in.GetKeyDown("1"));
    EXPECT_TRUE(in.GetKeyUp("1"));
    EXPECT_FALSE(in.GetKey("1"));
}

TEST_F(InputTest, InjectedEventsWaitForTheNextFrame) {
    // Injected without a step, so the event is still waiting and the state does not show it. The
    // press appears in the next frame, where the short name "Esc" finds it too.
    in.Inject(InputEvent::KeyDown("Escape"));
    EXPECT_FALSE(in.GetKey("Escape"));
    Frame();
    EXPECT_TRUE(in.GetKeyDown("Esc"));
}

TEST_F(InputTest, JumpButtonIsSpace) {
    Frame({InputEvent::KeyDown("Space")});
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_TRUE(in.GetButton("Jump"));
    Frame({InputEvent::KeyUp("Space")});
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    EXPECT_FALSE(in.GetButton("Jump"));
}

TEST_F(InputTest, AxesFromKeysAndDirectValues) {
    // Keys held together and the axis values they should give. Letters and arrows drive the same
    // two axes, and opposite keys cancel: A gives -1, D gives 1, together 0.
    struct Case {
        std::vector<std::string> keys;
        float horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {{"A"}, -1, 0}, {{"RightArrow"}, 1, 0}, {{"A", "D"}, 0, 0},
        {{"W"}, 0, 1},  {{"DownArrow"}, 0, -1}, {{"LeftArrow", "UpArrow"}, -1, 1},
    };
    for (const Case& c : cases) {
        // A new world for each case, so keys held in one do not leak into the next.
        World w;
        InputSystem& i = w.System<InputSystem>();
        for (const auto& k : c.keys) i.Inject(InputEvent::KeyDown(k));
        w.Step(0.02f);
        EXPECT_EQ(i.GetAxis("Horizontal"), c.horizontal) << c.keys.front();
        EXPECT_EQ(i.GetAxis("Vertical"), c.vertical) << c.keys.front();
    }
    // An axis can also be set directly, even under a name that no key drives. The 0.25 set here is
    // still in force in the next frame, when D is pressed: 0.25 + 1 is cut to 1.
    Frame({InputEvent::Axis("Horizontal", 0.25f), InputEvent::Axis("Throttle", 3)});
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(in.GetAxis("Throttle"), 1.0f);  // clamped
    Frame({InputEvent::KeyDown("D")});
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);  // key plus the set value, clamped
    // An axis nobody has set reads as 0.
    EXPECT_EQ(in.GetAxis("Never"), 0.0f);
}

TEST_F(InputTest, TouchSlotsFollowPointerIdsAndKeepTheirLastPosition) {
    ASSERT_TRUE(in.HasTouchscreen());
    Frame({InputEvent::PointerDown(1, {10, 20})});
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_TRUE(in.Touch(1).pressed);
    EXPECT_EQ(in.Touch(1).phase, TouchPhase::Began);
    Frame({InputEvent::PointerMove(1, {15, 25})});
    EXPECT_EQ(in.Touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.Touch(1).position, Vector2(15, 25));
    // A finger that is down but sends nothing turns from Moved to Stationary, so a frame without
    // events still updates the phase.
    Frame();
    EXPECT_EQ(in.Touch(1).phase, TouchPhase::Stationary);
    Frame({InputEvent::PointerUp(1, {30, 40})});
    EXPECT_EQ(in.Touch(1).phase, TouchPhase::Ended);
    // The count covers fingers that are down, so it is already 0 in the frame that still shows the
    // Ended phase.
    EXPECT_EQ(in.TouchCount(), 0);
    Frame();
    EXPECT_EQ(in.Touch(1).phase, TouchPhase::None);
    // The slot keeps the place where the finger was lifted, even after its phase has gone back to
    // None.
    EXPECT_EQ(in.Touch(1).position, Vector2(30, 40));
    // Pointer 1 used slot 1 and left slot 0 alone: the id picks the slot, not the first one free.
    EXPECT_FALSE(in.Touch(0).pressed);
}

TEST_F(InputTest, MouseIsPointerMinusOne) {
    // The mouse comes in through the same pointer events as touches but under an id of its own. It
    // drives the button and the mouse position and is not counted as a touch.
    Frame({InputEvent::PointerDown(kMousePointerId, {5, 6})});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), Vector2(5, 6));
    Frame({InputEvent::PointerMove(kMousePointerId, {7, 8})});
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.MousePosition(), Vector2(7, 8));
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(InputTest, BadEventsAreLoggedAndDropped) {
    InputConfig config;
    config.touchSlots = 2;
    config.keyboard = true;
    in.Configure(config);
    LogCapture log;
    // Pointer id 5 lies outside the two slots configured above. The good event comes last on
    // purpose: the bad ones before it must not stop it from being handled.
    Frame({InputEvent::KeyDown("NoSuchKey"), InputEvent::PointerDown(5, {1, 1}), InputEvent::KeyDown("W")});
    EXPECT_TRUE(log.Contains("unknown key 'NoSuchKey'"));
    EXPECT_TRUE(log.Contains("pointer id 5"));
    EXPECT_EQ(in.FrameEvents().size(), 1u);  // only W went through
    EXPECT_TRUE(in.GetKey("W"));

    // Events for a device that is switched off are dropped too, with a log line that names the
    // missing device.
    config.keyboard = false;
    config.mouse = false;
    in.Configure(config);
    log.Clear();
    Frame({InputEvent::KeyDown("C"), InputEvent::PointerDown(kMousePointerId, {1, 1})});
    EXPECT_FALSE(in.HasKeyboard());
    EXPECT_FALSE(in.GetKeyDown("C"));
    EXPECT_TRUE(log.Contains("no keyboard"));
    EXPECT_TRUE(log.Contains("no mouse"));
}

TEST_F(InputTest, TiltKeepsTheLastReading) {
    EXPECT_EQ(in.Acceleration(), Vector3(0, 0, 0));
    Frame({InputEvent::Tilt({0.3f, 0, -1})});
    // Unlike a key press, a tilt reading outlasts the frame it came in, so a frame without a new
    // one still returns the old value.
    Frame();
    EXPECT_EQ(in.Acceleration(), Vector3(0.3f, 0, -1));
}

TEST(InputEventJson, RoundTripsEveryKind) {
    // One event of each kind, among them a pointer event with the mouse's negative id.
    const std::vector<InputEvent> events = {
        InputEvent::KeyDown("C"),
        InputEvent::KeyUp("Escape"),
        InputEvent::PointerDown(2, {100, 200}),
        InputEvent::PointerUp(kMousePointerId, {1, 2}),
        InputEvent::PointerMove(0, {3, 4}),
        InputEvent::Click("Canvas/Panel/Button"),
        InputEvent::Joystick("Canvas/LeftJoystick", {0, 1}),
        InputEvent::Axis("Vertical", -0.5f),
        InputEvent::Tilt({0.1f, 0.2f, -0.9f}),
        InputEvent::Typed("ab"),
    };
    for (const InputEvent& e : events) {
        std::string error;
        auto back = InputEventFromJson(InputEventToJson(e), error);
        // An assert rather than an expect, because the result is dereferenced right below.
        ASSERT_TRUE(back) << InputEventTypeName(e.type) << ": " << error;
        EXPECT_EQ(back->type, e.type);
        EXPECT_EQ(back->name, e.name);
        EXPECT_EQ(back->pointerId, e.pointerId);
        EXPECT_EQ(back->position, e.position);
        // Every field is compared for every kind, so one that a kind does not use must come back
        // at its default. Exact comparison works for the floats, since widening to double and
        // narrowing back loses nothing.
        EXPECT_EQ(back->value, e.value);
        EXPECT_EQ(back->tilt, e.tilt);
    }
}

TEST(InputEventJson, ErrorsNameTheField) {
    // Each input breaks one rule, and the message is compared whole: it names the field and, where
    // there is one, the bad value. The last case is no object at all, so it has no field to name.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"type":"jump"})", "field 'type': unknown event type 'jump'"},
        {R"({"type":"key_down"})", "field 'key': missing"},
        {R"({"type":"key_down","key":"Q2"})", "field 'key': unknown key 'Q2'"},
        {R"({"type":"pointer_down","id":0,"x":"left","y":0})", "field 'x': not a number"},
        {R"({"type":"click","path":3})", "field 'path': not a string"},
        {R"([1])", "not an object"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputEventFromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_EQ(error, message) << text;
    }
    std::string error;
    auto e = InputEventFromJson(nlohmann::json::parse(R"({"type":"key_down","key":"left"})"), error);
    ASSERT_TRUE(e);
    // The short name "left" is accepted and turned into the full key name, so an event read from a
    // script carries the same name as one made in code.
    EXPECT_EQ(e->name, "LeftArrow");
}

}  // namespace
}  // namespace cordon::input
