#pragma once
// The frame of a version-1 level scene around levelManager: pause and the
// settings panel, the time scale, the global audio pause, the HUD and
// pause-button visibility, the end buttons, and switching the vehicle's
// sound objects off when the mission ends.
//
// Two switches: pause_bool (the pause button) and settings_bool (opened by
// the settings button, closed by the back button and by every pause toggle).
// While the mission runs unpaused the time scale is forced to 1 every frame.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Singleton.h"

namespace cordon::ui {
class Button;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class gameManager : public Component, public Singleton<gameManager> {
    CORDON_COMPONENT(gameManager)
public:
    Handle<GameObject> uIBlurInterfacePanel;
    Handle<GameObject> uIBlurMissionFailedPanel;
    Handle<GameObject> hudSystem_Object;
    int gameTimeScaleControl = 0;  // 1: pausing and failing leave the time scale at 1
    Handle<ui::Button> mainMenu_Button;
    Handle<ui::Button> restart_Button;
    Handle<GameObject> pausedPanel;
    Handle<ui::Button> pause_Button;
    AssetRef pauseActive_Sprite;
    AssetRef pauseDeactive_Sprite;
    Handle<ui::Text> internetConnectionWarning_Text;
    bool pause_bool = false;
    Handle<GameObject> settingsPanel;
    Handle<ui::Button> settings_Button;
    bool settings_bool = false;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Scene-bound handlers.
    void pauseButtonFunction();
    void settingsButtonFunction() { settings_bool = true; }
    void backButtonFunction() { settings_bool = false; }
    void gameTimeScaleControlFunction() { gameTimeScaleControl = 1; }
    void missionPanelsTimeScaleManagerFunction();

    void missionPanelsManagerFunction();
    void pausedPanelFunction();

    // The time scale a pause or a failure leaves: 1 with gameTimeScaleControl 1, else 0.
    float StoppedTimeScale() const { return gameTimeScaleControl == 1 ? 1.0f : 0.0f; }
};

}  // namespace cordon::game
