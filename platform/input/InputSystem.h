#pragma once
// The input layer: touch slots, mouse, keyboard keys, virtual axes and
// buttons, and the accelerometer. Every device reading comes from injected
// events (the desktop window, the headless runner's script, tests); events are
// queued and applied together when the frame starts (BeginFrame), so a whole
// frame sees one consistent state and "went down this frame" means the same
// thing to every reader.
//
// Per frame: GetKeyDown is true in the frame whose start applied the key's
// down event, GetKeyUp in the frame that applied its up event, GetKey while
// held. A key pressed and released within one frame reads as down and up in
// that frame, and not held.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputEvent.h"

namespace cordon::input {

// Which devices the platform has; readers test these before reading a device,
// as they would on a phone without a keyboard.
struct InputConfig {
    bool touchscreen = true;
    int touchSlots = 10;  // a fixed list of slots; a touch's pointer id is its slot index
    bool mouse = true;
    bool keyboard = true;
};

enum class TouchPhase { None, Began, Moved, Stationary, Ended };

struct TouchSlot {
    bool pressed = false;
    Vector2 position{0, 0};  // the last position, kept after the touch ends
    TouchPhase phase = TouchPhase::None;
};

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);

    void BeginFrame(World& world) override;
    // Before every other system, so that the UI routes this frame's pointers.
    int Priority() const override { return -200; }

    void Configure(const InputConfig& config);
    const InputConfig& Config() const { return config_; }

    // Queued; applied at the next BeginFrame. A key event with an unknown key
    // name, or a pointer event for a device or slot that does not exist, is
    // logged and dropped there.
    void Inject(InputEvent event);

    // ---- keyboard ("C", "1", "Escape", "LeftArrow", "Space"...; see CanonicalKeyName)
    bool HasKeyboard() const { return config_.keyboard; }
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    // ---- virtual buttons and axes
    // "Jump" is the Space key.
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    // "Horizontal" (A/D, left/right arrows) and "Vertical" (S/W, down/up
    // arrows) read -1, 0 or 1 from the keys, without smoothing, plus any value
    // set directly (an Axis event, kept until the next one), clamped to [-1, 1].
    // Other names read only their directly set value (0 when never set).
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const { return GetAxis(axis); }

    // ---- pointers
    bool HasTouchscreen() const { return config_.touchscreen; }
    int TouchSlotCount() const { return config_.touchscreen ? config_.touchSlots : 0; }
    // Slot `index` in [0, TouchSlotCount()).
    const TouchSlot& Touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    int TouchCount() const;  // slots held now
    bool HasMouse() const { return config_.mouse; }
    Vector2 MousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }

    // ---- accelerometer, in g along the device's axes; zero until a reading arrives
    Vector3 Acceleration() const { return tilt_; }

    // The events applied at this frame's start, in injected order (invalid
    // ones left out). The UI system routes the pointer, click, joystick and
    // text events from here.
    const std::vector<InputEvent>& FrameEvents() const { return frame_; }

private:
    bool Apply(InputEvent& e);
    bool KeyIn(const std::set<std::string>& set, std::string_view key) const;

    InputConfig config_;
    std::vector<InputEvent> queue_, frame_;
    std::set<std::string> held_, down_, up_;
    std::unordered_map<std::string, float> axes_;
    std::vector<TouchSlot> touches_;
    Vector2 mousePosition_{0, 0};
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    Vector3 tilt_{0, 0, 0};
    mutable std::set<std::string> warnedNames_;
};

}  // namespace cordon::input
