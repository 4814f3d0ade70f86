/*
 * Makes the component types of the player's vehicle and the officer known to a ComponentRegistry,
 * with one Register call per type.
 */
#include "game/vehicle/GameVehicleModule.h"

#include "game/vehicle/ArmorMovement.h"
#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/FlashingLights.h"
#include "game/vehicle/FootstepSystem.h"
#include "game/vehicle/GasCloudLifetime.h"
#include "game/vehicle/GasGrenadeControl.h"
#include "game/vehicle/NozzleMovementV3.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/PlayerVehicleDamageReceiverManager.h"
#include "game/vehicle/ThirdPersonInputV2.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "game/vehicle/VehicleViewCameras.h"
#include "game/vehicle/WaterControl.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// A new component needs its header included above and its own line here; one header can supply
// several types, as ArmorMovement.h does with its two rigs. The registry is borrowed for the call
// and not kept.
void RegisterGameVehicleComponents(ComponentRegistry& registry) {
    registry.Register<VehicleMovementControlV2>();
    registry.Register<VehicleCameraSwitcher>();
    registry.Register<GasGrenadeControl>();
    registry.Register<GasCloudLifetime>();
    registry.Register<WaterControl>();
    registry.Register<NozzleMovementV3>();
    registry.Register<PlayerVehicleDamageReceiverManager>();
    registry.Register<ThirdPersonUserControl>();
    registry.Register<PlayerCharacterDamageReceiverManager>();
    registry.Register<FixedButton>();
    registry.Register<FixedTouchField>();
    registry.Register<ThirdPersonInputV2>();
    registry.Register<FootstepSystem>();
    registry.Register<TTRCV_ArmorMovement>();
    registry.Register<TTRCV_Old_ArmorMovement>();
    // This type and the next derive from ToggledBeacons, which has no line of its own: its pure
    // virtual functions make it abstract, so no instance could be created. BeaconMaterial is a
    // plain member type, not a component.
    registry.Register<FlashingLights02_Manager>();
    registry.Register<TTZPT_Old_FlashingLightsManager>();
    registry.Register<TTRCV_Old_FlashingLightsManager>();
    registry.Register<denemeEmis>();
    registry.Register<MainCameraHandover>();
    registry.Register<TurretCameraOrbit>();
}

}  // namespace cordon::game
