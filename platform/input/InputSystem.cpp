/*
 * Keeps the device state that readers query, updated from injected events once per frame. Inject
 * only queues; BeginFrame clears last frame's edges, ages the touch phases and passes each queued
 * event to Apply, which checks it and updates keys, mouse, touch slots, axes or tilt. Accepted
 * events are kept in frame_ for the UI system. Held keys are stored in canonical spelling, so the
 * names in the axis and button mappings must be canonical too.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace cordon::input {
namespace {

struct AxisKeys {
    std::string_view axis;
    std::array<std::string_view, 2> negative, positive;
};
constexpr std::array<AxisKeys, 2> kAxisKeys{{
    {"Horizontal", {"A", "LeftArrow"}, {"D", "RightArrow"}},
    {"Vertical", {"S", "DownArrow"}, {"W", "UpArrow"}},
}};

// An empty result means the button has no key; the GetButton functions then return false without
// logging.
std::string_view ButtonKey(std::string_view button) {
    if (button == "Jump") return "Space";
    return {};
}

}  // namespace

InputSystem::InputSystem(World&) { Configure(config_); }

// Replaces the touch slots, so touches in progress are forgotten. A negative count is raised to 0
// because the cast to size_t would turn it into a huge size.
void InputSystem::Configure(const InputConfig& config) {
    config_ = config;
    config_.touchSlots = std::max(0, config_.touchSlots);
    touches_.assign(static_cast<size_t>(config_.touchSlots), TouchSlot{});
}

void InputSystem::Inject(InputEvent event) { queue_.push_back(std::move(event)); }

void InputSystem::BeginFrame(World&) {
    down_.clear();
    up_.clear();
    mouseDown_ = mouseUp_ = false;
    // Ageing runs before the new events are applied, so that a phase set below lasts for this
    // frame. A finger put down in frame 1, kept still and lifted in frame 3 reads Began,
    // Stationary, Ended, then None in frame 4.
    for (TouchSlot& t : touches_) {
        if (t.phase == TouchPhase::Ended)
            t.phase = TouchPhase::None;
        else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
    }
    frame_.clear();
    // An event handler (a test, the runner) may inject while we apply.
    std::vector<InputEvent> batch = std::exchange(queue_, {});
    // Apply writes the canonical key name into e, so the move into frame_ has to come after it.
    for (InputEvent& e : batch)
        if (Apply(e)) frame_.push_back(std::move(e));
}

bool InputSystem::Apply(InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            auto key = CanonicalKeyName(e.name);
            if (!key) {
                Log::Error("input: unknown key '" + e.name + "' in a " + std::string(InputEventTypeName(e.type)) +
                           " event");
                return false;
            }
            if (!config_.keyboard) {
                Log::Error("input: key '" + *key + "' pressed, but the platform has no keyboard");
                return false;
            }
            e.name = *key;
            if (e.type == InputEventType::KeyDown) {
                // insert tells whether the key was new, so a repeated down event for a held key
                // makes no second edge, though it is still accepted.
                if (held_.insert(*key).second) down_.insert(*key);
            } else if (held_.erase(*key) > 0) {
                up_.insert(*key);
            }
            return true;
        }
        case InputEventType::PointerDown:
        case InputEventType::PointerUp:
        case InputEventType::PointerMove: {
            const bool isDown = e.type == InputEventType::PointerDown;
            const bool isUp = e.type == InputEventType::PointerUp;
            // Tested before the slot range, which would refuse the mouse's id of -1.
            if (e.pointerId == kMousePointerId) {
                if (!config_.mouse) {
                    Log::Error("input: mouse event, but the platform has no mouse");
                    return false;
                }
                mousePosition_ = e.position;
                if (isDown && !mouseHeld_) mouseHeld_ = mouseDown_ = true;
                if (isUp && mouseHeld_) {
                    mouseHeld_ = false;
                    mouseUp_ = true;
                }
                return true;
            }
            // Without a touchscreen the slot count is 0, so this refuses any touch id.
            if (e.pointerId < 0 || e.pointerId >= TouchSlotCount()) {
                Log::Error("input: pointer id " + std::to_string(e.pointerId) +
                           " names no touch slot (the platform has " + std::to_string(TouchSlotCount()) + ")");
                return false;
            }
            TouchSlot& t = touches_[static_cast<size_t>(e.pointerId)];
            t.position = e.position;
            if (isDown) {
                t.pressed = true;
                t.phase = TouchPhase::Began;
            } else if (isUp) {
                t.pressed = false;
                t.phase = TouchPhase::Ended;
            } else if (t.pressed && t.phase != TouchPhase::Began) {
                // A move in the same frame as the press keeps Began, so readers still see the
                // touch start. A move without a press changes only the position.
                t.phase = TouchPhase::Moved;
            }
            return true;
        }
        case InputEventType::Axis: axes_[e.name] = std::clamp(e.value.x, -1.0f, 1.0f); return true;
        case InputEventType::Tilt: tilt_ = e.tilt; return true;
        case InputEventType::Click:
        case InputEventType::Joystick:
        case InputEventType::Text: return true;  // for the UI system
    }
    return false;
}

// Getters may run every frame, so an unknown name is logged once per spelling; warnedNames_ is
// mutable to let these const methods record it.
bool InputSystem::KeyIn(const std::set<std::string>& set, std::string_view key) const {
    if (set.empty()) return false;
    auto canonical = CanonicalKeyName(key);
    if (!canonical) {
        if (warnedNames_.insert(std::string(key)).second) Log::Error("input: unknown key '" + std::string(key) + "'");
        return false;
    }
    return set.contains(*canonical);
}

bool InputSystem::GetKey(std::string_view key) const { return KeyIn(held_, key); }
bool InputSystem::GetKeyDown(std::string_view key) const { return KeyIn(down_, key); }
bool InputSystem::GetKeyUp(std::string_view key) const { return KeyIn(up_, key); }

bool InputSystem::GetButton(std::string_view button) const {
    const std::string_view key = ButtonKey(button);
    return !key.empty() && held_.contains(std::string(key));
}
bool InputSystem::GetButtonDown(std::string_view button) const {
    const std::string_view key = ButtonKey(button);
    return !key.empty() && down_.contains(std::string(key));
}
bool InputSystem::GetButtonUp(std::string_view button) const {
    const std::string_view key = ButtonKey(button);
    return !key.empty() && up_.contains(std::string(key));
}

// The directly set value and the keys are summed before the clamp: 0.5 from an Axis event plus D
// held makes 1.5 and reads 1, while with A held it reads -0.5. Two keys for one direction count
// once, and opposite directions cancel out.
float InputSystem::GetAxis(std::string_view axis) const {
    float v = 0;
    if (auto it = axes_.find(std::string(axis)); it != axes_.end()) v = it->second;
    for (const AxisKeys& a : kAxisKeys) {
        if (a.axis != axis) continue;
        const auto heldAny = [this](const std::array<std::string_view, 2>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [this](std::string_view k) { return held_.contains(std::string(k)); });
        };
        if (heldAny(a.positive)) v += 1;
        if (heldAny(a.negative)) v -= 1;
    }
    return std::clamp(v, -1.0f, 1.0f);
}

// A slot in phase Ended is already unpressed and is not counted.
int InputSystem::TouchCount() const {
    return static_cast<int>(
        std::count_if(touches_.begin(), touches_.end(), [](const TouchSlot& t) { return t.pressed; }));
}

}  // namespace cordon::input
