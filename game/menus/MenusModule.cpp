/*
 * Registers the menu components with the registry, one call per type.
 */
#include "game/menus/MenusModule.h"

#include "game/menus/DailyRewardManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MenuPanels.h"
#include "game/menus/TokenManager.h"
#include "game/menus/VehicleData.h"
#include "game/menus/VehicleRewardManager.h"
#include "game/menus/VehicleSelectionManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// A new menu component needs its header included above and a line here. GarageCameraFovData and
// CameraInputManager have no header of their own name in that list; their declarations come in
// through one of the others.
void RegisterMenusComponents(ComponentRegistry& registry) {
    registry.Register<DailyRewardManager>();
    registry.Register<DailyRewarLoadingIconRotator>();
    registry.Register<PanelManager>();
    registry.Register<TokenManager>();
    registry.Register<VehicleRewardManager>();
    registry.Register<VehicleSelectionManager>();
    registry.Register<VehicleData>();
    registry.Register<GarageCameraFovData>();
    registry.Register<CameraInputManager>();
    registry.Register<LevelSelectionManager>();
}

}  // namespace cordon::game
