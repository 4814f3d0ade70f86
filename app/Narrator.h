#pragma once
// What the demo and a narrated window run print as the game goes: scenes,
// time standing still, the officer at the door, boarding and leaving, the
// objective counts, cuffing, and how the mission ends, one line each with
// the game time in front.

#include <optional>
#include <string>

#include "platform/core/World.h"

namespace cordon::app {

void Say(const World& world, const std::string& line);

// Prints what changed since the last frame.
class Narrator {
public:
    void Watch(World& world);

private:
    struct State {
        bool door = false, inVehicle = false, carrying = false;
        int fires = 0, barricades = 0, surrendered = 0, detained = 0;
        bool objectives = false, completed = false, failed = false;
    };
    std::string scene_;
    bool paused_ = false;
    std::optional<State> level_;
};

}  // namespace cordon::app
