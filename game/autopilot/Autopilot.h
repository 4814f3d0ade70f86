#pragma once
// Steering by keys for scripted play (the headless demo, play tests): what
// a player watching the screen would press to walk the officer to the
// vehicle's door. Only reads the scene; the caller injects the keys.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

#include "platform/core/World.h"

namespace cordon::game {

// The walk key (W, A, S or D, relative to the main camera's view) that
// takes the officer toward the vehicle's door. Empty when he is at the door
// already; nothing when the mission, the officer, the vehicle, its door or
// the camera is missing.
std::optional<std::string> WalkKeyTowardVehicleDoor(World& world);
// The walk key toward any point, by the same rule.
std::optional<std::string> WalkKeyToward(World& world, const Vector3& target);

// The arrow keys to hold to drive the player's vehicle toward `target`:
// steer while it is to a side, throttle while farther than `stopWithin`
// and slower than `topSpeedKmh`, brake inside it.
std::vector<std::string> DriveKeysToward(World& world, const Vector3& target, float stopWithin, float topSpeedKmh = 20);
// The vehicle's speed in km/h (0 without one).
float VehicleSpeed(World& world);

// The nearest activist that has not surrendered, been cuffed or died; or a
// surrendered one that is not cuffed yet, with `surrendered`.
GameObject* NearestActivist(World& world, const Vector3& from, bool surrendered = false);

// Pixels to drag across the vehicle's drag area, left to right, to turn its
// turret toward `target`; nothing when the vehicle has no drag-turned turret.
std::optional<float> TurretDragToward(World& world, const Vector3& target);

}  // namespace cordon::game
