#pragma once
// Steering by keys for scripted play (the headless demo, play tests): what
// a player watching the screen would press to walk the officer to the
// vehicle's door. Only reads the scene; the caller injects the keys.

#include <optional>
#include <string>

#include "platform/core/World.h"

namespace cordon::game {

// The walk key (W, A, S or D, relative to the main camera's view) that
// takes the officer toward the vehicle's door. Empty when he is at the door
// already; nothing when the mission, the officer, the vehicle, its door or
// the camera is missing.
std::optional<std::string> WalkKeyTowardVehicleDoor(const World& world);

}  // namespace cordon::game
