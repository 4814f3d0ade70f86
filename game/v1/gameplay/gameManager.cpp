/*
 * Derives the pause, HUD and time-scale state anew each frame from two switches and levelManager's
 * mission flags. The button handlers only change pause_bool and settings_bool; Update then sets
 * the end buttons and lets pausedPanelFunction choose between paused, mission over and running.
 * While the mission runs, a time scale or HUD state set elsewhere therefore lasts only until the
 * next Update. missionPanelsManagerFunction stands apart: levelManager calls it while a result is
 * up, to silence the vehicle and clear the controls.
 */
#include "game/v1/gameplay/gameManager.h"

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/gameplay/GasGrenadeShotManager.h"
#include "game/v1/gameplay/V1PanelHelpers.h"
#include "game/v1/gameplay/V1Support.h"
#include "game/v1/gameplay/V1VehicleManagers.h"
#include "game/v1/gameplay/VehicleMovementControl.h"
#include "game/v1/gameplay/levelManager.h"
#include "game/v1/gameplay/rcvTomaItemsControls.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handlers.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// The selection index of the gas-grenade vehicle.
constexpr int kGasGrenadeVehicle = 2;

void SetSprite(const Handle<ui::Button>& button, const AssetRef& sprite) {
    if (ui::Button* b = button.Get())
        if (ui::Image* img = v1panel::ButtonImage(*b)) img->sprite = sprite;
}

// A scene without a levelManager counts as a mission still running.
bool MissionOver() {
    const levelManager* lm = levelManager::Instance();
    return lm && (lm->missionCompleted_bool || lm->missionFailed_bool);
}
}  // namespace

void gameManager::Describe(FieldVisitor& v) {
    v.Field("uIBlurInterfacePanel", uIBlurInterfacePanel);
    v.Field("uIBlurMissionFailedPanel", uIBlurMissionFailedPanel);
    v.Field("hudSystem_Object", hudSystem_Object);
    v.Field("gameTimeScaleControl", gameTimeScaleControl);
    v.Field("mainMenu_Button", mainMenu_Button);
    v.Field("restart_Button", restart_Button);
    v.Field("pausedPanel", pausedPanel);
    v.Field("pause_Button", pause_Button);
    v.Field("pauseActive_Sprite", pauseActive_Sprite);
    v.Field("pauseDeactive_Sprite", pauseDeactive_Sprite);
    v.Field("internetConnectionWarning_Text", internetConnectionWarning_Text);
    v.Field("settingsPanel", settingsPanel);
    v.Field("settings_Button", settings_Button);

    v.Method("pauseButtonFunction", this, &gameManager::pauseButtonFunction);
    v.Method("settingsButtonFunction", this, &gameManager::settingsButtonFunction);
    v.Method("backButtonFunction", this, &gameManager::backButtonFunction);
    v.Method("gameTimeScaleControlFunction", this, &gameManager::gameTimeScaleControlFunction);
    v.Method("missionPanelsTimeScaleManagerFunction", this, &gameManager::missionPanelsTimeScaleManagerFunction);
}

void gameManager::Awake() {
    RegisterInstance(this);  // a duplicate still runs the rest of this step
    // Needs ShortlandSoundsControlManager::Awake to have run, since that both registers the
    // instance and sets the flag to true. A stored selection of 2 keeps the flag; 0 or 1 clears
    // it.
    if (Prefs(world()).GetInt(keys::kVehicleSelectionPointer) != kGasGrenadeVehicle)
        if (ShortlandSoundsControlManager* sh = ShortlandSoundsControlManager::Instance())
            sh->ShortlandDriving_bool = false;
}

void gameManager::pauseButtonFunction() {
    // Closing the settings along with the toggle makes each new pause open on the pause panel.
    settings_bool = false;
    pause_bool = !pause_bool;
}

void gameManager::missionPanelsTimeScaleManagerFunction() { world().time().SetTimeScale(StoppedTimeScale()); }

void gameManager::Update() {
    // Paused with the settings open gives false, so the buttons don't overlap that panel; a
    // finished mission gives true even when not paused.
    const bool endButtons = (pause_bool || MissionOver()) && !settings_bool;
    SetShown(mainMenu_Button, endButtons);
    SetShown(restart_Button, endButtons);
    pausedPanelFunction();
}

void gameManager::pausedPanelFunction() {
    const ShortlandSoundsControlManager* sh = ShortlandSoundsControlManager::Instance();
    const bool gasVehicle = sh && sh->ShortlandDriving_bool;
    if (pause_bool) {
        SetShown(settingsPanel, settings_bool);
        SetShown(pausedPanel, !settings_bool);
        world().time().SetTimeScale(0);
        SetSprite(pause_Button, pauseActive_Sprite);
        AudioListener::SetPause(world(), true);
        if (!gasVehicle)
            if (rcvTomaItemsControls* tank = rcvTomaItemsControls::Instance()) tank->rcv_WaterTankControls_bool = false;
        SetShown(hudSystem_Object, false);
        SetShown(uIBlurInterfacePanel, true);
        CallHandlerByName(world(), "personalizedSettings", "playerProfileDataManagerFunction");
        // Replaces the 0 set above, which holds while the named handler is called: with
        // gameTimeScaleControl at 1 the paused scene is left at 1, otherwise at 0.
        world().time().SetTimeScale(StoppedTimeScale());
        return;
    }

    if (!settings_bool) SetShown(settingsPanel, false);
    // Returning before the lines below matters: they would put the time scale back to 1 and undo
    // the stop that levelManager::missionFailedFunction sets.
    if (MissionOver()) {
        SetShown(hudSystem_Object, false);
        return;
    }
    world().time().SetTimeScale(1);
    SetShown(hudSystem_Object, true);
    SetSprite(pause_Button, pauseDeactive_Sprite);
    AudioListener::SetPause(world(), false);
    SetShown(uIBlurInterfacePanel, false);
    SetShown(pausedPanel, false);
    // Without this manager the vehicle's kind is unknown, and with it which load panel to ask
    // about, so the pause button keeps the visibility it had.
    if (!sh) return;
    const levelManager* lm = levelManager::Instance();
    bool loadPanelUp = false;
    if (gasVehicle) {
        const GasGrenadeShotManager* gas = GasGrenadeShotManager::Instance();
        loadPanelUp = gas && gas->LoadPanelActive_bool;
    } else {
        const rcvTomaItemsControls* tank = rcvTomaItemsControls::Instance();
        loadPanelUp = tank && tank->rcv_WaterTankLoad_bool;
    }
    // The button waits for missionStartControlFunction to dismiss the briefing and goes away while
    // the current vehicle's load panel is open. With no levelManager it stays hidden.
    SetShown(pause_Button, lm && lm->missionBriefingControl_bool && !loadPanelUp);
}

// levelManager gets here through missionPanelsFunction on every frame a result stands, so each
// step must bear being repeated.
void gameManager::missionPanelsManagerFunction() {
    const ShortlandSoundsControlManager* sh = ShortlandSoundsControlManager::Instance();
    if (sh && sh->ShortlandDriving_bool) {
        SetShown(sh->vehicleSoundsControl_Object, false);
        SetShown(sh->sirenManager_Object, false);
    } else if (VehicleSoundsControlManager* sounds = VehicleSoundsControlManager::Instance()) {
        // The water sound is stopped through its own source because waterSound_Object has a
        // separate handle and is not among the objects switched off here.
        if (AudioSource* water = sounds->waterSound.Get()) water->Stop();
        SetShown(sounds->vehicleSoundsControl_Object, false);
        SetShown(sounds->sirenManager_Object, false);
    }
    SetShown(hudSystem_Object, false);
    SetShown(pause_Button, false);
    if (VehicleMovementControl* vehicle = VehicleMovementControl::Find(world())) vehicle->HideControlsForResults();
}

}  // namespace cordon::game
