/*
 * Lets UI tests inject pointer events and read back, as text lines, which handlers ran and in what
 * order. Frame() queues input and steps the world; handlers then append to the fixture's log, and
 * Take() hands over the lines and empties it. Scene-bound calls built by Call() reach the log
 * through a Receiver component, while listeners added in code write to it directly, so one list
 * shows the order across both kinds.
 */
#pragma once
// A fresh world with one screen-space canvas covering the default 1920 x 1080
// screen (scale 1), and helpers to build UI elements and drive pointers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/PersistentEvent.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cordon::ui::testing {

// Records what reaches it, in one list shared with code-added listeners.
class Receiver : public Component {
    CORDON_COMPONENT(Receiver)
public:
    // Not owned, and the handlers use it unchecked, so it must be set before a call arrives; the
    // fixture constructor does this.
    std::vector<std::string>* log = nullptr;
    // Publishes the handlers under the names that a PersistentCall uses; a name passed to Call()
    // has to match one of these strings.
    void Describe(FieldVisitor& v) override {
        v.Method("OnPlain", this, &Receiver::OnPlain);
        v.Method("OnInt", this, &Receiver::OnInt);
        v.Method("OnString", this, &Receiver::OnString);
        v.Method("OnFloat", this, &Receiver::OnFloat);
    }
    void OnPlain() { log->push_back("plain"); }
    void OnInt(int v) { log->push_back("int " + std::to_string(v)); }
    void OnString(const std::string& s) { log->push_back("string " + s); }
    // std::to_string prints six decimals, so 0.5 is logged as "float 0.500000".
    void OnFloat(float f) { log->push_back("float " + std::to_string(f)); }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        receiverObject = world.CreateObject("Receiver");
        receiver = receiverObject->AddComponent<Receiver>();
        receiver->log = &log;
    }

    // An element centred at `center` (screen pixels, when the parent is the
    // canvas) with the given size and, unless told otherwise, an Image.
    GameObject* Element(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr,
                        bool image = true) {
        GameObject* o = world.CreateObject(name, &(parent ? parent : canvasObject)->transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        // Both anchors sit at the parent's lower-left corner, so the centre is measured from
        // there. A child at {200, 200} in a 400 x 400 panel centred on {500, 500} has its centre
        // on screen at 300 + 200 = 500.
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = center;
        r->sizeDelta = size;
        if (image) o->AddComponent<Image>();
        return o;
    }

    // The target is given by object, component name and method name, as scene data would hold it,
    // not by a function pointer.
    PersistentCall Call(const std::string& method, HandlerArg arg = {}) {
        PersistentCall c;
        c.target = receiverObject;
        c.component = "Receiver";
        c.method = method;
        c.arg = std::move(arg);
        return c;
    }

    input::InputSystem& Input() { return world.System<input::InputSystem>(); }
    void Frame(std::initializer_list<input::InputEvent> events = {}) {
        // All events of one call are queued before the step, so they are handled in order within a
        // single frame.
        for (const auto& e : events) Input().Inject(e);
        world.Step(0.02f);
    }
    void Tap(Vector2 p, int id = 0) {
        Frame({input::InputEvent::PointerDown(id, p), input::InputEvent::PointerUp(id, p)});
    }
    // Swaps the contents out but keeps the same vector object, so the pointer held by the Receiver
    // stays valid and the next check sees only new lines.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    World world;
    // Bound from world during initialisation, so world has to be declared above it.
    UiSystem& ui = world.System<UiSystem>();
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    GameObject* receiverObject = nullptr;
    Receiver* receiver = nullptr;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace cordon::ui::testing
