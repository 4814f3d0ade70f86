/*
 * Adds the version-1 menu, scene-loading, reward and ad components to the registry it is given,
 * with one Register call for each type. The function holds no state; its result lies entirely in
 * that registry.
 */
#include "game/v1/menus/V1MenusModule.h"

#include "game/v1/menus/ClockTexts.h"
#include "game/v1/menus/Cumhuriyet.h"
#include "game/v1/menus/MainMenuSettingsManager.h"
#include "game/v1/menus/MenuPanels.h"
#include "game/v1/menus/SceneLoaders.h"
#include "game/v1/menus/dailyRewardsSystem.h"
#include "game/v1/menus/interstitialADManager.h"
#include "game/v1/menus/levelLockedManager.h"
#include "game/v1/menus/mainMenuManager.h"
#include "game/v1/menus/mainSettings.h"
#include "game/v1/menus/multiLanguageSettings.h"
#include "game/v1/menus/personalizedSettings.h"
#include "game/v1/menus/rewardedADManager.h"
#include "game/v1/menus/vehicleSelectionManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// Each class is passed as a template argument, which is why the full headers are included above
// and not just forward declarations.
void RegisterV1MenusComponents(ComponentRegistry& r) {
    r.Register<mainMenuManager>();
    r.Register<personalizedSettings>();
    r.Register<MainMenuSettingsManager>();
    r.Register<mainSettings>();
    r.Register<multiLanguageSettings>();
    r.Register<Cumhuriyet>();
    r.Register<levelLockedManager>();
    r.Register<dailyRewardsSystem>();
    // The page classes from MenuPanels.h. Their base V1MenuPanel is left out because it only
    // shares code and is not declared as a component type of its own.
    r.Register<creditsPanel>();
    r.Register<exitGamePanel>();
    r.Register<levelSelectionPanel>();
    r.Register<SettingsPanel>();
    r.Register<shopPanel>();
    r.Register<panelAnimatorManager>();
    // levelSceneLoadManager works through a sceneLoader reference, so a scene using the former
    // needs both types.
    r.Register<MainMenuLoad>();
    r.Register<sceneLoader>();
    r.Register<levelSceneLoadManager>();
    r.Register<vehicleSelectionManager>();
    r.Register<interstitialADManager>();
    r.Register<rewardedADManager>();
    r.Register<dateTimeManager>();
    r.Register<fpsLimitManager>();
}

}  // namespace cordon::game
