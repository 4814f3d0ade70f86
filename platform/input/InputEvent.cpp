/*
 * Converts input events between InputEvent values, JSON objects and names. InputEventFromJson
 * resolves the event type first, then reads the fields that type uses through ReadString and
 * ReadNumber, which report failure the same way: false plus a message naming the field.
 * InputEventToJson writes the same field names back, so the two switches have to change together.
 * CanonicalKeyName gives each key one spelling, which InputSystem relies on when it compares key
 * names.
 */
#include "platform/input/InputEvent.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/StrictJson.h"

namespace cordon::input {
namespace {

// Searched in both directions, by InputEventTypeName and ParseInputEventType. The count must match
// the rows: a spare slot would be value-initialised to KeyDown with an empty name, and an empty
// type name would then parse as a key press.
constexpr std::array<std::pair<InputEventType, std::string_view>, 10> kTypeNames{{
    {InputEventType::KeyDown, "key_down"},
    {InputEventType::KeyUp, "key_up"},
    {InputEventType::PointerDown, "pointer_down"},
    {InputEventType::PointerUp, "pointer_up"},
    {InputEventType::PointerMove, "pointer_move"},
    {InputEventType::Click, "click"},
    {InputEventType::Joystick, "joystick"},
    {InputEventType::Axis, "axis"},
    {InputEventType::Tilt, "tilt"},
    {InputEventType::Text, "text"},
}};

// Named keys besides letters, digits and F1..F12; aliases first map to the
// canonical spelling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kNamedKeys{{
    {"escape", "Escape"},
    {"esc", "Escape"},
    {"space", "Space"},
    {"return", "Return"},
    {"enter", "Return"},
    {"tab", "Tab"},
    {"backspace", "Backspace"},
    {"delete", "Delete"},
    {"leftarrow", "LeftArrow"},
    {"left", "LeftArrow"},
    {"rightarrow", "RightArrow"},
    {"right", "RightArrow"},
    {"uparrow", "UpArrow"},
    {"up", "UpArrow"},
    {"downarrow", "DownArrow"},
    {"down", "DownArrow"},
    {"leftshift", "LeftShift"},
    {"rightshift", "RightShift"},
    {"leftcontrol", "LeftControl"},
    {"rightcontrol", "RightControl"},
    {"leftalt", "LeftAlt"},
    {"rightalt", "RightAlt"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "PageUp"},
    {"pagedown", "PageDown"},
}};

// The cast to unsigned char is needed because tolower is undefined for most negative values, which
// a plain char can hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// out is written only on success, so after a failure the caller's string is as it was.
bool ReadString(const nlohmann::json& j, const char* field, std::string& out, std::string& error) {
    auto it = j.find(field);
    if (it == j.end()) {
        error = std::string("field '") + field + "': missing";
        return false;
    }
    if (!it->is_string()) {
        error = std::string("field '") + field + "': not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// An absent optional field counts as success and leaves out alone, so the caller's initial value
// acts as the default.
bool ReadNumber(const nlohmann::json& j, const char* field, float& out, std::string& error, bool required) {
    auto it = j.find(field);
    if (it == j.end()) {
        if (required) error = std::string("field '") + field + "': missing";
        return !required;
    }
    if (!it->is_number()) {
        error = std::string("field '") + field + "': not a number";
        return false;
    }
    // A valid JSON number may still not fit a float, 1e300 for example, so the type check alone is
    // not enough.
    if (!strictjson::ToFloat(*it, out)) {
        error = std::string("field '") + field + "': the number is out of range for a float";
        return false;
    }
    return true;
}

}  // namespace

// The factories fill only the fields their type uses and check nothing; a key name given here gets
// its canonical spelling when InputSystem::Apply handles the event.
InputEvent InputEvent::KeyDown(std::string key) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.name = std::move(key);
    return e;
}
InputEvent InputEvent::KeyUp(std::string key) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.name = std::move(key);
    return e;
}
InputEvent InputEvent::PointerDown(int id, Vector2 position) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.pointerId = id;
    e.position = position;
    return e;
}
InputEvent InputEvent::PointerUp(int id, Vector2 position) {
    InputEvent e = PointerDown(id, position);
    e.type = InputEventType::PointerUp;
    return e;
}
InputEvent InputEvent::PointerMove(int id, Vector2 position) {
    InputEvent e = PointerDown(id, position);
    e.type = InputEventType::PointerMove;
    return e;
}
InputEvent InputEvent::Click(std::string path) {
    InputEvent e;
    e.type = InputEventType::Click;
    e.name = std::move(path);
    return e;
}
InputEvent InputEvent::Joystick(std::string path, Vector2 value) {
    InputEvent e;
    e.type = InputEventType::Joystick;
    e.name = std::move(path);
    e.value = value;
    return e;
}
// The reading travels in value.x, the component that Apply and the JSON functions use for an axis.
// The range is not limited here; Apply clamps it to [-1, 1].
InputEvent InputEvent::Axis(std::string axis, float value) {
    InputEvent e;
    e.type = InputEventType::Axis;
    e.name = std::move(axis);
    e.value = {value, 0};
    return e;
}
InputEvent InputEvent::Tilt(Vector3 reading) {
    InputEvent e;
    e.type = InputEventType::Tilt;
    e.tilt = reading;
    return e;
}
InputEvent InputEvent::Typed(std::string text) {
    InputEvent e;
    e.type = InputEventType::Text;
    e.name = std::move(text);
    return e;
}

// The view refers to a string literal, so it stays valid after the call. "unknown" has no row in
// the table, so ParseInputEventType does not accept it back.
std::string_view InputEventTypeName(InputEventType type) {
    for (const auto& [t, n] : kTypeNames)
        if (t == type) return n;
    return "unknown";
}

std::optional<InputEventType> ParseInputEventType(std::string_view name) {
    for (const auto& [t, n] : kTypeNames)
        if (n == name) return t;
    return std::nullopt;
}

// Matching runs on a lower-case copy, so case is ignored. Canonical names map to themselves, which
// matters because an event read from JSON is canonicalised while reading and again in
// InputSystem::Apply.
std::optional<std::string> CanonicalKeyName(std::string_view name) {
    const std::string low = Lower(name);
    if (low.size() == 1 && std::isalpha(static_cast<unsigned char>(low[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(low[0]))));
    if (low.size() == 1 && std::isdigit(static_cast<unsigned char>(low[0]))) return low;
    if (low.size() == 6 && low.starts_with("alpha") && std::isdigit(static_cast<unsigned char>(low[5])))
        return low.substr(5);
    // The length limit leaves one or two digits, so stoi cannot overflow. "f12" gives "F12" and
    // "f05" gives "F5"; "f13" fails the range check, falls through to the table and ends as
    // unknown. A lone "f" was already returned above as the letter F.
    if (low.size() >= 2 && low.size() <= 3 && low[0] == 'f') {
        const std::string digits = low.substr(1);
        bool numeric = true;
        for (char c : digits) numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
        if (numeric) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 12) return "F" + std::to_string(n);
        }
    }
    for (const auto& [alias, canonical] : kNamedKeys)
        if (alias == low) return std::string(canonical);
    return std::nullopt;
}

// Fields the type does not use are ignored. The event is built in a local and returned only after
// its fields were read, so a failure never exposes a half-filled one.
std::optional<InputEvent> InputEventFromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "not an object";
        return std::nullopt;
    }
    std::string typeName;
    if (!ReadString(j, "type", typeName, error)) return std::nullopt;
    const auto type = ParseInputEventType(typeName);
    if (!type) {
        error = "field 'type': unknown event type '" + typeName + "'";
        return std::nullopt;
    }
    InputEvent e;
    e.type = *type;
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            if (!ReadString(j, "key", e.name, error)) return std::nullopt;
            auto canonical = CanonicalKeyName(e.name);
            if (!canonical) {
                error = "field 'key': unknown key '" + e.name + "'";
                return std::nullopt;
            }
            e.name = *canonical;
            break;
        }
        case InputEventType::PointerDown:
        case InputEventType::PointerUp:
        case InputEventType::PointerMove: {
            // A pointer event without an id means touch slot 0; the mouse has to be named
            // explicitly as -1.
            float id = 0;
            if (!ReadNumber(j, "id", id, error, false)) return std::nullopt;
            // Has to come before the cast, since converting a float outside the range of int is
            // undefined. -1 passes, while 2.5 is refused because its floor is 2. Whether the slot
            // exists is checked later, in InputSystem::Apply.
            if (std::fabs(id) > 1e6f || id != std::floor(id)) {
                error = "field 'id': expected a whole pointer number";
                return std::nullopt;
            }
            e.pointerId = static_cast<int>(id);
            if (!ReadNumber(j, "x", e.position.x, error, true)) return std::nullopt;
            if (!ReadNumber(j, "y", e.position.y, error, true)) return std::nullopt;
            break;
        }
        case InputEventType::Click:
            if (!ReadString(j, "path", e.name, error)) return std::nullopt;
            break;
        case InputEventType::Joystick:
            if (!ReadString(j, "path", e.name, error)) return std::nullopt;
            if (!ReadNumber(j, "x", e.value.x, error, true)) return std::nullopt;
            if (!ReadNumber(j, "y", e.value.y, error, true)) return std::nullopt;
            break;
        case InputEventType::Axis:
            if (!ReadString(j, "axis", e.name, error)) return std::nullopt;
            if (!ReadNumber(j, "value", e.value.x, error, true)) return std::nullopt;
            break;
        case InputEventType::Tilt:
            if (!ReadNumber(j, "x", e.tilt.x, error, true)) return std::nullopt;
            if (!ReadNumber(j, "y", e.tilt.y, error, true)) return std::nullopt;
            if (!ReadNumber(j, "z", e.tilt.z, error, true)) return std::nullopt;
            break;
        case InputEventType::Text:
            if (!ReadString(j, "text", e.name, error)) return std::nullopt;
            break;
    }
    return e;
}

// A key name is written as it stands, and reading it back canonicalises it: "esc" returns as
// "Escape".
nlohmann::json InputEventToJson(const InputEvent& e) {
    nlohmann::json j;
    j["type"] = std::string(InputEventTypeName(e.type));
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: j["key"] = e.name; break;
        case InputEventType::PointerDown:
        case InputEventType::PointerUp:
        case InputEventType::PointerMove:
            j["id"] = e.pointerId;
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            break;
        case InputEventType::Click: j["path"] = e.name; break;
        case InputEventType::Joystick:
            j["path"] = e.name;
            j["x"] = e.value.x;
            j["y"] = e.value.y;
            break;
        case InputEventType::Axis:
            j["axis"] = e.name;
            j["value"] = e.value.x;
            break;
        case InputEventType::Tilt:
            j["x"] = e.tilt.x;
            j["y"] = e.tilt.y;
            j["z"] = e.tilt.z;
            break;
        case InputEventType::Text: j["text"] = e.name; break;
    }
    return j;
}

}  // namespace cordon::input
