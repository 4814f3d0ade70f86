#pragma once
// The headless runner's input script: a JSON array of timed input events,
//   [ {"time": 0.5, "type": "click", "path": "Canvas/HUD/PauseButton"},
//     {"time": 1.0, "type": "key_down", "key": "1"} ]
// "time" is seconds of unscaled time from the start; the other fields are
// the input event's JSON form (platform/input/InputEvent.h). Entries are
// sorted by time; entries with the same time keep their order.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace cordon::app {

struct TimedInput {
    double time = 0;
    input::InputEvent event;
};

// On failure returns false with every error ("file: entry N: field ...").
bool LoadInputScript(const std::filesystem::path& file, std::vector<TimedInput>& out, std::vector<std::string>& errors);
bool ParseInputScript(const std::string& text, const std::string& file, std::vector<TimedInput>& out,
                      std::vector<std::string>& errors);

}  // namespace cordon::app
