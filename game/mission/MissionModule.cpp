/*
 * Hands the registry the mission scenes' component types in one flat run of template calls; no
 * instance is created here. Each type needs its full definition at this point, hence the includes.
 */
#include "game/mission/MissionModule.h"

#include "game/mission/ButtonManager.h"
#include "game/mission/CameraFacing.h"
#include "game/mission/PlayingLamp.h"
#include "game/mission/Carriageway.h"
#include "game/mission/EnumTypes.h"
#include "game/mission/GameManager.h"
#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PoliceBase.h"
#include "game/mission/SceneHelpers.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/mission/WarningManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

void RegisterMissionComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<Carriageway>();
    registry.Register<SceneReferences>();
    registry.Register<SceneReferencesVehicle>();
    registry.Register<LevelManager>();
    registry.Register<UIManager>();
    registry.Register<WarningManager>();
    registry.Register<ButtonManager>();
    registry.Register<GamePlayButtonActionHandler>();
    registry.Register<PlayingLamp>();
    registry.Register<EnumTypes>();
    // This type and the sliding door below it both come from PoliceBase.h, so neither has a header
    // of its own name.
    registry.Register<MissionReturnController>();
    registry.Register<AutomaticSlidingDoorSystem>();
    registry.Register<HudCameraBinder>();
    registry.Register<EnemyBarCameraFollowManager>();
    // Declared with TimeScaleControl in SceneHelpers.h. The scene loaders are not in this list;
    // RegisterSceneFlowComponents covers them.
    registry.Register<DirectionalLightTransformManager>();
    registry.Register<TimeScaleControl>();
}

}  // namespace cordon::game
