/*
 * Builds the mission scene in two steps and then serves button handlers. Awake spawns the map and
 * one vehicle and copies the saved wallet amount into _currentMoney; Start reads what the spawned
 * vehicle published in SceneReferences, so the vehicle has to exist first. After that the code
 * only reacts to calls: the pause methods switch panels, time and sound according to the Pause
 * flag, and two methods swap the audio listener. Money amounts pass through one splitter, so the
 * plain string and the localized text pick the same unit.
 */
#include "game/mission/GameManager.h"

#include <algorithm>

#include "game/SceneHelpers.h"
#include "game/ads/BannerAdManager.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/SceneReferences.h"
#include "game/mission/UIManager.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/Compose.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingCanvas.h"

namespace cordon::game {

void GameManager::Describe(FieldVisitor& v) {
    v.Field("_map", _map);
    v.Field("_vehicles", _vehicles);
    v.Field("_currentMoneyText", _currentMoneyText);
    v.Field("Pause", Pause);
    v.Method("PauseButtonClicked", this, &GameManager::PauseButtonClicked);
    v.Method("SettingsButtonClicked", this, &GameManager::SettingsButtonClicked);
    v.Method("ReturnToPausePanelButtonClicked", this, &GameManager::ReturnToPausePanelButtonClicked);
    v.Method("PlayerCharacterAudioListenerActive", this, &GameManager::PlayerCharacterAudioListenerActive);
    v.Method("PlayerVehicleAudioListenerActive", this, &GameManager::PlayerVehicleAudioListenerActive);
    v.Method("UpdateCurrentMoneyText", this, &GameManager::UpdateCurrentMoneyText);
}

// An instance that fails to register returns at once: it spawns no second map or vehicle, and its
// _currentMoney stays 0.
void GameManager::Awake() {
    if (!RegisterInstance(this)) return;
    World& w = world();
    _spawnedMap.Reset(w.Instantiate(_map, Vector3{0, 0, 0}, math::Identity()));

    // The empty case must be split off before the clamp below: with no entries the upper bound
    // would be -1, under the lower bound 0, which std::clamp does not allow.
    if (_vehicles.empty()) {
        Log::Error(gameObject().Path() + ": GameManager._vehicles: the list is empty; no vehicle to spawn");
    } else {
        // A saved index can fall outside the list, for instance after the list has become shorter.
        // With three vehicles last is 2, so a saved 7 selects entry 2 and a saved -1 selects entry
        // 0.
        const int last = static_cast<int>(_vehicles.size()) - 1;
        const int index =
            std::clamp(Prefs(w).GetInt(keys::kSelectedVehicleIndex, keys::kSelectedVehicleIndexDefault), 0, last);
        // At the template's own pose; its create steps fill the vehicle half
        // of SceneReferences and park the vehicle before this returns.
        _spawnedVehicle.Reset(w.Instantiate(_vehicles[static_cast<size_t>(index)]));
    }
    _currentMoney = Prefs(w).GetInt(keys::kMoney, keys::kMoneyDefault);
}

void GameManager::Start() {
    if (BannerAdManager* banner = BannerAdManager::Instance()) banner->HideBanner();
    PlayerCharacterAudioListenerActive();
    UIManager* ui = UIManager::Instance();
    SceneReferences* refs = SceneReferences::Instance();
    // The vehicle half of SceneReferences is filled while Awake spawns the vehicle. If the list
    // was empty there is no movement control to ask, and the text keeps what it had.
    if (ui && ui->VehicleInformationText && refs && refs->VehicleMovementControlV2)
        ui->VehicleInformationText->text = refs->VehicleMovementControlV2->VehicleName;
    UpdateCurrentMoneyText();
}

namespace {

// One amount cut into its digits and unit. ShowMoney uses all three members, while FormatMoney
// needs only the figure and the English format.
struct MoneyFigure {
    std::string figure;
    const char* entry;
    const char* format;
};

// Chooses the unit by size: 999 gives "999" with no unit, 12500 gives 12.5 and so "12.5K", and
// 2500000 gives "2.5M". The pattern "0.#" drops a zero decimal, so 3000 becomes "3K". Negative
// amounts fall into the first case and are printed in full.
MoneyFigure SplitMoney(int value) {
    if (value <= 999) return {std::to_string(value), "Money", "{0}"};
    if (value <= 999999)
        return {text::FormatFloatPattern(static_cast<float>(value) / 1000.0f, "0.#"), "MoneyThousands", "{0}K"};
    return {text::FormatFloatPattern(static_cast<float>(value) / 1000000.0f, "0.#"), "MoneyMillions", "{0}M"};
}
}  // namespace

std::string GameManager::FormatMoney(int value) {
    const MoneyFigure m = SplitMoney(value);
    return text::Compose(m.format, m.figure);
}

void GameManager::ShowMoney(ui::Text& text, int value) {
    MoneyFigure m = SplitMoney(value);
    l10n::ShowEntry(text, m.entry, m.format, {std::move(m.figure)});
}

// Shows the copy taken in Awake and does not read the preferences again, so a wallet saved later
// does not appear through this call.
void GameManager::UpdateCurrentMoneyText() {
    if (ui::Text* t = _currentMoneyText.Get()) ShowMoney(*t, _currentMoney);
}

namespace {

// The vehicle's on-screen driving controls are drawn on a canvas of their
// own, outside HudObject: hidden with the HUD while paused (they cannot act
// then, and would lie under the pause panel's buttons), and back on resume
// only while the officer drives.
void ShowDrivingControlsWithHud(bool shown) {
    SceneReferences* refs = SceneReferences::Instance();
    VehicleMovementControlV2* vehicle = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    ::cordon::DrivingCanvas* controls = vehicle ? vehicle->DrivingCanvas.Get() : nullptr;
    if (!controls) return;
    // Only the canvas is switched, so the controls' own enabled state survives the pause and can
    // be consulted on resume. Pausing passes false, which hides the canvas whatever that state is.
    if (auto* canvas = controls->GetComponent<ui::Canvas>()) canvas->SetEnabled(shown && controls->enabled());
}

}  // namespace

// Applies the state that Pause already holds and does not flip it. The caller must change the flag
// first; calling this again with the same flag just sets the same state again.
void GameManager::PauseButtonClicked() {
    UIManager* ui = UIManager::Instance();
    BannerAdManager* banner = BannerAdManager::Instance();
    if (Pause) {
        world().time().SetTimeScale(0);
        AudioListener::SetPause(world(), true);
        SetShown(ui->PausePanel, true);
        SetShown(ui->MissionEndButtonsObject, true);
        SetShown(ui->HudObject, false);
        ShowDrivingControlsWithHud(false);
        if (banner) banner->ShowBanner();
    } else {
        world().time().SetTimeScale(1);
        AudioListener::SetPause(world(), false);
        SetShown(ui->PausePanel, false);
        SetShown(ui->MissionEndButtonsObject, false);
        // The game can be resumed from the settings state as well, so this panel is closed here
        // along with the pause panel.
        SetShown(ui->SettingsPanel, false);
        SetShown(ui->HudObject, true);
        ShowDrivingControlsWithHud(true);
        if (banner) banner->HideBanner();
    }
}

// Swaps panels only. Time scale, audio pause, HUD and the Pause flag stay as the pause left them,
// so the game is still stopped behind the settings.
void GameManager::SettingsButtonClicked() {
    UIManager* ui = UIManager::Required(kTypeName);
    if (!ui) return;
    SetShown(ui->PausePanel, false);
    SetShown(ui->MissionEndButtonsObject, false);
    SetShown(ui->SettingsPanel, true);
}

void GameManager::ReturnToPausePanelButtonClicked() {
    UIManager* ui = UIManager::Required(kTypeName);
    if (!ui) return;
    SetShown(ui->SettingsPanel, false);
    SetShown(ui->PausePanel, true);
    SetShown(ui->MissionEndButtonsObject, true);
}

// Each handle is checked by itself, so the officer's listener is still turned on when no vehicle
// listener exists. Together with its counterpart below it keeps one of the two enabled at a time.
void GameManager::PlayerCharacterAudioListenerActive() {
    SceneReferences* refs = SceneReferences::Instance();
    if (!refs) return;
    if (AudioListener* l = refs->PlayerCharacterAudioListener.Get()) l->SetEnabled(true);
    if (AudioListener* l = refs->PlayerVehicleAudioListener.Get()) l->SetEnabled(false);
}

void GameManager::PlayerVehicleAudioListenerActive() {
    SceneReferences* refs = SceneReferences::Instance();
    if (!refs) return;
    if (AudioListener* l = refs->PlayerCharacterAudioListener.Get()) l->SetEnabled(false);
    if (AudioListener* l = refs->PlayerVehicleAudioListener.Get()) l->SetEnabled(true);
}

}  // namespace cordon::game
