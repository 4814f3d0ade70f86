#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// VehicleMovementControlV2, VehicleCameraSwitcher, GasGrenadeControl,
// ThirdPersonUserControl, PlayerCharacterDamageReceiverManager, FixedButton,
// FixedTouchField.
void RegisterGameVehicleComponents(ComponentRegistry& registry);
}  // namespace cordon::game
