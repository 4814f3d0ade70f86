#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// Every mission-core component type: GameManager, SceneReferences,
// SceneReferencesVehicle, LevelManager, UIManager, WarningManager,
// ButtonManager, GamePlayButtonActionHandler, EnumTypes, the police base's
// MissionReturnController and AutomaticSlidingDoorSystem, HudCameraBinder,
// EnemyBarCameraFollowManager, DirectionalLightTransformManager and
// TimeScaleControl.
void RegisterMissionComponents(ComponentRegistry& registry);
}  // namespace cordon::game
