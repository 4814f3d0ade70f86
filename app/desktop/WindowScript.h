#pragma once
// `cordon play --input FILE`: a timed script of window events, fed into the
// window's own event queue so they go through the same handling as a hand
// at the mouse and the keyboard. A JSON array, sorted by time on loading:
//   [ {"time": 1.0, "type": "mouse_down", "x": 640, "y": 360},
//     {"time": 1.1, "type": "mouse_up", "x": 640, "y": 360, "button": "left"},
//     {"time": 1.5, "type": "mouse_move", "x": 700, "y": 360},
//     {"time": 2.0, "type": "key_down", "key": "Return"},
//     {"time": 2.1, "type": "key_up", "key": "Return"},
//     {"time": 3.0, "type": "screenshot", "file": "briefing.png"} ]
// "time" is seconds of the game's unscaled time: an entry goes in before the first frame that starts at or after
// it, as a headless run hands the game what it injects between two frames
// (so `cordon demo --record` makes a script the window plays the same way).
// x and y are window points from the top-left; "button" is "left" (the
// default), "right" or "middle"; keys are the game's key names ("Return",
// "W", "UpArrow"), else SDL's; "screenshot" writes the frame drawn next as a
// PNG, the file relative to the working directory.

#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

namespace cordon::app {

struct WindowScriptEntry {
    double time = 0;
    SDL_Event event{};       // unused for a screenshot
    std::string screenshot;  // set: a capture, not an event
};

// On failure returns false with every error ("file: entry N: field ...").
bool ParseWindowScript(const std::string& text, const std::string& file, std::vector<WindowScriptEntry>& out,
                       std::vector<std::string>& errors);
bool LoadWindowScript(const std::filesystem::path& file, std::vector<WindowScriptEntry>& out,
                      std::vector<std::string>& errors);

// Hands out the entries as the clock reaches them.
class WindowScript {
public:
    explicit WindowScript(std::vector<WindowScriptEntry> entries) : entries_(std::move(entries)) {}
    // Pushes every event due by `until` (the clock at the frame's start) onto
    // SDL's queue; the captures due come back to be taken once the frame is drawn.
    std::vector<std::string> Feed(double until);
    bool Done() const { return next_ >= entries_.size(); }

private:
    std::vector<WindowScriptEntry> entries_;
    size_t next_ = 0;
};

}  // namespace cordon::app
