#include "game/vehicle/GameVehicleModule.h"

#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/GasGrenadeControl.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/core/Registry.h"

namespace cordon::game {

void RegisterGameVehicleComponents(ComponentRegistry& registry) {
    registry.Register<VehicleMovementControlV2>();
    registry.Register<VehicleCameraSwitcher>();
    registry.Register<GasGrenadeControl>();
    registry.Register<ThirdPersonUserControl>();
    registry.Register<PlayerCharacterDamageReceiverManager>();
    registry.Register<FixedButton>();
    registry.Register<FixedTouchField>();
}

}  // namespace cordon::game
