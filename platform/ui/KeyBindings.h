#pragma once
// Keyboard controls for what the game otherwise takes by touch. Each binding
// presses an on-screen button or moves an on-screen joystick, so a key works
// exactly when a finger could: only while its control is shown, and through
// the same handlers.
//
//   data/controls.json:
//   {"buttons": [
//      {"key": "E", "action": "Board or leave the vehicle",
//       "press": ["Canvas/HUD/VehicleDriveButton", "Canvas/HUD/UIPlayerVehicle/ExitVehicleButton"]}],
//    "joysticks": [
//      {"path": "Canvas/HUD/PlayerCharacterControl/LeftJoystick", "action": "Walk",
//       "up": ["W", "UpArrow"], "down": ["S", "DownArrow"], "left": ["A", "LeftArrow"], "right": ["D", "RightArrow"]}],
//    "sliders": [
//      {"path": "Canvas/HUD/NozzleSlider", "action": "Nozzle up / down", "up": "PageUp", "down": "PageDown", "speed": 0.5}],
//    "help": [{"keys": "Mouse drag", "action": "Look around and aim"}]}
//
// A button binding presses, when its key goes down, the first object of
// `press` that is active on a shown canvas and that a pointer at its centre
// would hit (a panel over it takes the press instead, as it would a finger's);
// the press is held until the key goes up, so hold buttons work too, and a
// click follows as it would for a tap. Each binding is its own pointer
// (kKeyPointerBase + its index). A joystick binding deflects its joystick,
// while it is active, by the held direction keys (diagonals normalised) and
// centres it when they are all up. A slider binding moves its slider, while
// it is shown and interactable, by `speed` of its range per second of real
// time while a key is held, as dragging it would. `help` lines only describe controls that
// other parts handle (the mouse, driving keys); the F1 help lists them all.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace cordon::ui {

inline constexpr int kKeyPointerBase = 1000;

struct KeyButtonBinding {
    std::string key;
    std::string action;
    std::vector<std::string> press;
};

struct KeyJoystickBinding {
    std::string path;
    std::string action;
    std::vector<std::string> up, down, left, right;
};

struct KeySliderBinding {
    std::string path;
    std::string action;
    std::vector<std::string> up, down;
    float speed = 0.5f;  // of the slider's range per second
};

struct HelpLine {
    std::string keys;
    std::string action;
};

struct KeyBindings {
    std::vector<KeyButtonBinding> buttons;
    std::vector<KeyJoystickBinding> joysticks;
    std::vector<KeySliderBinding> sliders;
    std::vector<HelpLine> help;

    // Every control for a help screen: the bindings, then the help lines.
    std::vector<HelpLine> HelpLines() const;
};

// On failure returns false with every error naming the file and the field.
bool LoadKeyBindings(const std::filesystem::path& path, KeyBindings& out, std::vector<std::string>& errors);
// The same for the file's text; `file` names it in the errors.
bool ParseKeyBindings(std::string_view text, const std::string& file, KeyBindings& out,
                      std::vector<std::string>& errors);

// Loads the file into the world's KeyBindingSystem; a missing file leaves no
// keyboard controls, a broken one logs its errors.
void InstallKeyBindings(World& world, const std::filesystem::path& file);

class KeyBindingSystem : public WorldSystem {
public:
    explicit KeyBindingSystem(World& world) : world_(world) {}
    // After the input system has latched the frame's keys, before the UI routes pointers.
    int Priority() const override { return -150; }
    void BeginFrame(World& world) override;

    void SetBindings(KeyBindings bindings);
    const KeyBindings& Bindings() const { return bindings_; }

private:
    struct Held {
        bool down = false;
        Vector2 at{0, 0};
    };
    void PressButton(size_t index);
    void ReleaseButton(size_t index);

    World& world_;
    KeyBindings bindings_;
    std::vector<Held> held_;
    std::vector<bool> deflected_;
};

}  // namespace cordon::ui
