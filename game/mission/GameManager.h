#pragma once
// The mission scene's start-up and pause handling: spawns the city map and
// the vehicle chosen in the garage, shows the wallet as it was at the start,
// names the vehicle on the HUD, chooses the live audio listener, and moves
// between the running, paused and settings states.
//
// Pause states: running (time scale 1, HUD shown), paused (time scale 0,
// audio paused, pause panel and end buttons shown, HUD hidden, banner shown)
// and settings (paused, with the settings panel in place of the pause panel
// and end buttons).

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Singleton.h"

#include "platform/ui/Text.h"

namespace cordon::game {

class GameManager : public Component, public Singleton<GameManager> {
    CORDON_COMPONENT(GameManager)
public:
    // Toggled by the pause button before it calls PauseButtonClicked.
    bool Pause = false;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override { ClearInstance(this); }

    void PauseButtonClicked();
    void SettingsButtonClicked();
    void ReturnToPausePanelButtonClicked();
    void PlayerCharacterAudioListenerActive();
    void PlayerVehicleAudioListenerActive();
    void UpdateCurrentMoneyText();

    // Below 1000 the plain number; then thousands or millions with "0.#"
    // in the invariant culture and "K" or "M".
    static std::string FormatMoney(int value);
    // The same on a money text, in its own language when it is bound to a
    // string table: the figure fills the entry "Money", "MoneyThousands" or
    // "MoneyMillions" (English "{0}", "{0}K", "{0}M").
    static void ShowMoney(ui::Text& text, int value);

    int CurrentMoney() const { return _currentMoney; }
    const TemplateRef& Map() const { return _map; }  // spawned at the origin
    GameObject* SpawnedMap() const { return _spawnedMap.Get(); }
    GameObject* SpawnedVehicle() const { return _spawnedVehicle.Get(); }

private:
    TemplateRef _map;
    std::vector<TemplateRef> _vehicles;  // in the garage's vehicle order
    Handle<ui::Text> _currentMoneyText;
    int _currentMoney = 0;
    Handle<GameObject> _spawnedMap;
    Handle<GameObject> _spawnedVehicle;
};

}  // namespace cordon::game
