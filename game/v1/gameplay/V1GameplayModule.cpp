/*
 * Lists the version-1 gameplay component types for the registry, one Register call per type. It
 * runs no game logic and keeps no state of its own. Each call passes nothing but the type, so
 * whatever the registry learns about a component comes from the class itself. A new component
 * needs both its header among the includes and its own line in the function.
 */
#include "game/v1/gameplay/V1GameplayModule.h"

#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/ActivistDeterredManager.h"
#include "game/v1/gameplay/ActivistDetention.h"
#include "game/v1/gameplay/FireExtinguishingManager.h"
#include "game/v1/gameplay/GasGrenadeShotManager.h"
#include "game/v1/gameplay/V1LevelScene.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/gameManager.h"
#include "game/v1/gameplay/levelManager.h"
#include "game/v1/gameplay/FixedTouchFieldOld.h"
#include "game/v1/gameplay/PlayerDamageReceiverManager.h"
#include "game/v1/gameplay/ShortlandFlashingLightsManager.h"
#include "game/v1/gameplay/ThirdPersonInput.h"
#include "game/v1/gameplay/V1Scenery.h"
#include "game/v1/gameplay/V1VehicleLamps.h"
#include "game/v1/gameplay/rcvSirenManager.h"
#include "game/v1/gameplay/rcvTomaArmorMovement.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "game/v1/gameplay/rcvTomaNozzleMovement.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// Fills a registry that belongs to the caller; no reference to it is kept here.
void RegisterV1GameplayComponents(ComponentRegistry& registry) {
    registry.Register<levelManager>();
    registry.Register<gameManager>();
    // This type and the next four share the header V1LevelScene.h. Registering one does not bring
    // in the others, so each has its own line.
    registry.Register<levelInstantiateManager>();
    registry.Register<InformationTextManager>();
    registry.Register<NavMeshLoader>();
    registry.Register<HudSystemTarget>();
    registry.Register<garageManager>();
    registry.Register<ActivistCharacterControllerManager>();
    registry.Register<ActivistDeterredManager>();
    registry.Register<ActivistDetentionManager>();
    registry.Register<PlayerDetentionManager>();
    registry.Register<ActivistDeathManager>();
    registry.Register<Outline>();
    registry.Register<ActivistContactOutlineManager>();
    registry.Register<FireworkCollision>();
    registry.Register<stoneManager>();
    registry.Register<denemeWater>();
    registry.Register<FireExtinguishingManager>();
    registry.Register<activistBarricadeManager>();
    registry.Register<BarricadeWarningBarTransformManager>();
    registry.Register<VehicleMovementControl>();
    registry.Register<VehiclesHealthManager>();
    registry.Register<rcv_HealthManager>();
    registry.Register<VehicleSoundsControlManager>();
    // InformationTextManager reads this type's Instance() in its Start to choose which texts to
    // show.
    registry.Register<ShortlandSoundsControlManager>();
    registry.Register<GasGrenadeShotManager>();
    registry.Register<GasGrenadeCapsuleCollision>();
    registry.Register<GasGrenadeComponents>();
    // Lives in the nested namespace v1, hence the qualified name; the other types are found
    // directly in cordon::game.
    registry.Register<v1::V1DelayedDestroy>();
    // Officer input and damage, the vehicle panels, lamps and scenery.
    registry.Register<ThirdPersonInput>();
    registry.Register<FixedTouchFieldOld>();
    registry.Register<rcvTomaItemsControls>();
    registry.Register<rcvSirenManager>();
    registry.Register<rcvTomaNozzleMovement>();
    registry.Register<NozzleMovementV2>();
    registry.Register<rcvTomaArmorBarricadeMovement>();
    registry.Register<rcvTomaArmorWindscreenMovement>();
    // The V1MaterialInstance members of this component need no line of their own: that type is a
    // plain struct held by value, not a Component.
    registry.Register<ShortlandFlashingLightsManager>();
    registry.Register<ShortlandProjectorLightsManager>();
    registry.Register<DragonSirenLightsManager>();
    registry.Register<NozzleLightManager>();
    registry.Register<rcvTomaLightsControls>();
    // Reaches levelManager through Instance() while running and accepts null, so it can also work
    // in a scene without one.
    registry.Register<PlayerDamageReceiverManager>();
    registry.Register<automaticSlidingDoorSystem>();
    registry.Register<markerMovements>();
    registry.Register<VehiclePersonalizedSettingsView>();
}

}  // namespace cordon::game
