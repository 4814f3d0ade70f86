#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// Every component of the player's vehicle and the officer on foot.
void RegisterGameVehicleComponents(ComponentRegistry& registry);
}  // namespace cordon::game
