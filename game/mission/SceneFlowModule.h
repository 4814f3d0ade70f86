#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// The scene loaders, the settings panel and the consent manager it asks:
// SceneLoaderManager, MainMenuLoadManager, SettingsManager, ConsentManager.
void RegisterSceneFlowComponents(ComponentRegistry& registry);
}  // namespace cordon::game
