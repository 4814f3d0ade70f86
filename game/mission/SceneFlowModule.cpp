/*
 * Adds the scene loaders, the settings panel and the consent manager to the caller's component
 * registry, one Register call per type, keeping no state here.
 */
#include "game/mission/SceneFlowModule.h"

#include "game/ads/ConsentManager.h"
#include "game/mission/SceneLoaderManager.h"
#include "game/mission/SettingsManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

void RegisterSceneFlowComponents(ComponentRegistry& registry) {
    registry.Register<SceneLoaderManager>();
    registry.Register<MainMenuLoadManager>();
    registry.Register<SettingsManager>();
    registry.Register<ConsentManager>();
}

}  // namespace cordon::game
