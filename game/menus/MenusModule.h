#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// DailyRewardManager, DailyRewarLoadingIconRotator, PanelManager,
// TokenManager, VehicleRewardManager, VehicleSelectionManager, VehicleData,
// GarageCameraFovData, CameraInputManager, LevelSelectionManager.
void RegisterMenusComponents(ComponentRegistry& registry);
}  // namespace cordon::game
