#pragma once
// One scripted or device input, as the desktop window, the headless runner's
// input script and the tests hand it to InputSystem::Inject. Events are queued
// and take effect at the next frame's start, in the order injected.
//
// JSON form (one object per event; fields not used by a kind may be left out):
//   {"type": "key_down", "key": "C"}           {"type": "key_up", "key": "Escape"}
//   {"type": "pointer_down", "id": 0, "x": 960, "y": 540}   (also pointer_up, pointer_move)
//   {"type": "click", "path": "Canvas/Panel/Button"}
//   {"type": "joystick", "path": "Canvas/LeftJoystick", "x": 0, "y": 1}
//   {"type": "axis", "axis": "Horizontal", "value": -1}
//   {"type": "tilt", "x": 0.2, "y": 0, "z": -1}
//   {"type": "text", "text": "abc"}             (typed into the focused input field)
// Screen positions are pixels with the origin at the bottom-left corner, y up.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace cordon::input {

// Pointer id of the mouse; touches use their slot index (0, 1, ...).
inline constexpr int kMousePointerId = -1;

enum class InputEventType {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove,
    Click,     // a mouse press and release at the centre of the object at `path`, hit-tested
    Joystick,  // a finger held on the on-screen joystick at `path` where it reads `value` (x, y)
    Axis,      // sets the virtual axis `name` to `value.x`
    Tilt,      // accelerometer reading `tilt`
    Text,      // characters typed into the focused input field
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    std::string name;  // key name, axis name, UI object path or typed text
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 value{0, 0};
    Vector3 tilt{0, 0, 0};

    static InputEvent KeyDown(std::string key);
    static InputEvent KeyUp(std::string key);
    static InputEvent PointerDown(int id, Vector2 position);
    static InputEvent PointerUp(int id, Vector2 position);
    static InputEvent PointerMove(int id, Vector2 position);
    static InputEvent Click(std::string path);
    static InputEvent Joystick(std::string path, Vector2 value);
    static InputEvent Axis(std::string axis, float value);
    static InputEvent Tilt(Vector3 reading);
    static InputEvent Typed(std::string text);
};

std::string_view InputEventTypeName(InputEventType type);
std::optional<InputEventType> ParseInputEventType(std::string_view name);

// Reads one event of the JSON form above. On failure returns nothing and sets
// `error` to a message naming the field ("field 'key': missing"), for the
// caller to prefix with the file and entry.
std::optional<InputEvent> InputEventFromJson(const nlohmann::json& j, std::string& error);
nlohmann::json InputEventToJson(const InputEvent& e);

// The canonical spelling of a key name ("a" -> "A", "Alpha1" -> "1",
// "Esc" -> "Escape", "Left" -> "LeftArrow"); nothing for an unknown key.
std::optional<std::string> CanonicalKeyName(std::string_view name);

}  // namespace cordon::input
