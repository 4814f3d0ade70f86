/*
 * Moves four settings between counters in memory, the preferences and the engine. Choice handlers
 * change only a counter and its button's look; saving writes the counters out and applies them.
 * Start and Back go the other way, loading the stored values, or the defaults, into both counters
 * and engine. The "defaultSettings" flag decides which of the two sources is used, and only saving
 * sets it here. Opening the page redraws the buttons without touching the engine.
 */
#include "game/v1/menus/MainMenuSettingsManager.h"

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Light.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleControls.h"

namespace cordon::game {

void MainMenuSettingsManager::Describe(FieldVisitor& v) {
    v.Field("qualitySettings_Buttons", qualitySettings_Buttons);
    v.Field("vehicleControl_Buttons", vehicleControl_Buttons);
    v.Field("fpsValueSettings_Buttons", fpsValueSettings_Buttons);
    v.Field("shadowSetting_Button", shadowSetting_Button);
    v.Field("shadowSetting_Button_Icons", shadowSetting_Button_Icons);
    v.Field("graphicsQualityIndexCounter", graphicsQualityIndexCounter);
    v.Field("vehicleControlIndexCounter", vehicleControlIndexCounter);
    v.Field("fpsValueControlIndexCounter", fpsValueControlIndexCounter);
    v.Field("shadowActiveControlIndexCounter", shadowActiveControlIndexCounter);
    v.Field("bShadowActive", bShadowActive);
    v.Field("directionalLight", directionalLight);
    using M = MainMenuSettingsManager;
    v.Method("graphicsQualitySettingsFunction", this, &M::graphicsQualitySettingsFunction);
    v.Method("vehicleControlSettingsFunction", this, &M::vehicleControlSettingsFunction);
    v.Method("fpsValueControlSettingsFunction", this, &M::fpsValueControlSettingsFunction);
    v.Method("shadowActiveControlSettingsFunction", this, &M::shadowActiveControlSettingsFunction);
    v.Method("settingsSaveFunction", this, &M::settingsSaveFunction);
    v.Method("settingsButton_OnClick", this, &M::settingsButton_OnClick);
    v.Method("settingsPanelBackButton_OnClick", this, &M::settingsPanelBackButton_OnClick);
    v.Method("SetMobileController", this, &M::SetMobileController);
}

// Opening the menu and pressing Back need the same work, applying the stored or default settings,
// so both share one method.
void MainMenuSettingsManager::Start() { settingsPanelBackButton_OnClick(); }

// Every button but the chosen one is enabled, which also releases the previous choice. An index
// outside the row, such as 5 in a row of three, leaves them all enabled. An empty handle is
// skipped but still takes up its index.
void MainMenuSettingsManager::MarkRow(const std::vector<Handle<ui::Button>>& row, int chosen) {
    for (size_t i = 0; i < row.size(); ++i)
        if (ui::Button* b = row[i].Get()) b->interactable = static_cast<int>(i) != chosen;
}

// Only the counter and the row change here. The engine keeps its current level until
// settingsSaveFunction runs, and Back before then discards the choice. The next two handlers work
// the same way.
void MainMenuSettingsManager::graphicsQualitySettingsFunction(int graphicsQualityIndex) {
    graphicsQualityIndexCounter = graphicsQualityIndex;
    graphicsQualitySettingsButtonClickUIFunction();
}

void MainMenuSettingsManager::vehicleControlSettingsFunction(int vehicleControlIndex) {
    vehicleControlIndexCounter = vehicleControlIndex;
    vehicleControlSettingsButtonClickUIFunction();
}

void MainMenuSettingsManager::fpsValueControlSettingsFunction(int fpsValueControlIndex) {
    fpsValueControlIndexCounter = fpsValueControlIndex;
    fpsValueControlSettingsButtonClickUIFunction();
}

void MainMenuSettingsManager::SetShadowIcon(size_t index) {
    v1menu::SetControlIcon(shadowSetting_Button.Get(), shadowSetting_Button_Icons, index);
}

void MainMenuSettingsManager::shadowActiveControlSettingsFunction() {
    // The old state is kept because the flag flips before the icon and counter are chosen. From
    // on, the flag becomes false and both take 0; from off, it becomes true and both take 1.
    const bool wasOn = bShadowActive;
    bShadowActive = !bShadowActive;
    SetShadowIcon(wasOn ? 0 : 1);
    shadowActiveControlIndexCounter = wasOn ? 0 : 1;
}

void MainMenuSettingsManager::settingsPanelBackButton_OnClick() {
    if (Prefs(world()).GetInt(keys::kDefaultSettings, keys::kDefaultSettingsDefault) != 0)
        savedSettingsFunction();
    else
        defaultSettingsFunction();
}

// Sets the counters and the engine but writes no preference, so the flag stays 0 and the next Back
// lands here again.
void MainMenuSettingsManager::defaultSettingsFunction() {
    graphicsQualityIndexCounter = keys::kUnsavedQuality;
    ApplyQuality(keys::kUnsavedQuality);
    SetMobileController(keys::kUnsavedVehicleControl);
    vehicleControlIndexCounter = keys::kUnsavedVehicleControl;
    fpsValueControlIndexCounter = keys::kUnsavedFpsIndex;
    ApplyFrameRate(keys::kUnsavedFpsIndex);
    shadowActiveControlIndexCounter = keys::kUnsavedShadowIndex;
    ApplyShadows(keys::kUnsavedShadowIndex);
    bShadowActive = true;
}

void MainMenuSettingsManager::savedSettingsFunction() {
    PreferencesStore& prefs = Prefs(world());
    // The quality and control counters take the stored number even if it lies outside the tables;
    // the two settings below are checked first.
    graphicsQualityIndexCounter = prefs.GetInt(keys::kGraphicQuality, keys::kGraphicQualityDefault);
    ApplyQuality(graphicsQualityIndexCounter);
    vehicleControlIndexCounter = prefs.GetInt(keys::kVehicleControl, keys::kVehicleControlDefault);
    SetMobileController(vehicleControlIndexCounter);
    const int fps = prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault);
    if (ApplyFrameRate(fps)) fpsValueControlIndexCounter = fps;
    const int shadows = prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault);
    // A stored 2 is refused, so the counter and the toggle flag both keep their earlier values and
    // stay in agreement with each other.
    if (ApplyShadows(shadows)) {
        shadowActiveControlIndexCounter = shadows;
        bShadowActive = shadows == 1;
    }
}

void MainMenuSettingsManager::settingsSaveFunction() {
    PreferencesStore& prefs = Prefs(world());
    // From here on Back and the settings button read the stored values instead of the defaults.
    // Since the flag covers all four settings, all four are written together, including those the
    // player did not change.
    prefs.SetInt(keys::kDefaultSettings, 1);
    prefs.SetInt(keys::kGraphicQuality, graphicsQualityIndexCounter);
    ApplyQuality(prefs.GetInt(keys::kGraphicQuality, keys::kGraphicQualityDefault));
    SetMobileController(vehicleControlIndexCounter);
    prefs.SetInt(keys::kVehicleControl, vehicleControlIndexCounter);
    prefs.SetInt(keys::kFpsValueControl, fpsValueControlIndexCounter);
    // The engine is given the value read back from the preferences, so what runs is what a later
    // load will find.
    ApplyFrameRate(prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault));
    prefs.SetInt(keys::kShadowActiveControl, shadowActiveControlIndexCounter);
    ApplyShadows(prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault));
}

void MainMenuSettingsManager::settingsButton_OnClick() {
    // Once something has been saved, the page is drawn from the preferences, so a choice made but
    // not saved is not marked when it is reopened. Before the first save the rows are drawn from
    // the counters.
    if (Prefs(world()).GetInt(keys::kDefaultSettings, keys::kDefaultSettingsDefault) != 0) {
        settingsPanelUIGetFunction();
        return;
    }
    graphicsQualitySettingsButtonClickUIFunction();
    vehicleControlSettingsButtonClickUIFunction();
    fpsValueControlSettingsButtonClickUIFunction();
    SetShadowIcon(1);
}

// Updates the look of the buttons only. The counters are left alone, so they match the marks only
// after a load or a save.
void MainMenuSettingsManager::settingsPanelUIGetFunction() {
    PreferencesStore& prefs = Prefs(world());
    MarkRow(qualitySettings_Buttons, prefs.GetInt(keys::kGraphicQuality, keys::kGraphicQualityDefault));
    MarkRow(vehicleControl_Buttons, prefs.GetInt(keys::kVehicleControl, keys::kVehicleControlDefault));
    MarkRow(fpsValueSettings_Buttons, prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault));
    const int shadows = prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault);
    // The test comes before the cast because a negative number would turn into a huge index as
    // size_t.
    if (shadows == 0 || shadows == 1) SetShadowIcon(static_cast<size_t>(shadows));
}

void MainMenuSettingsManager::SetMobileController(int index) { world().System<VehicleControls>().SetModeIndex(index); }

void MainMenuSettingsManager::ApplyQuality(int level) {
    // The quality system refuses (and reports) a level the project lacks.
    world().System<QualitySettings>().SetQualityLevel(level);
    Application& app = world().System<Application>();
    // The application has its own level count, so the range is checked here before the level is
    // passed on; an unknown level leaves the application's setting as it was.
    if (level >= 0 && level < app.QualityLevelCount()) app.SetQualityLevel(level);
}

bool MainMenuSettingsManager::ApplyFrameRate(int fpsIndex) {
    const int fps = keys::FrameRateOf(fpsIndex);
    // A rate of 0 is the table's answer for an index it does not know. Returning false lets
    // savedSettingsFunction keep its previous counter.
    if (fps == 0) return false;
    world().System<Application>().SetTargetFrameRate(fps);
    return true;
}

// The result tells whether the index was valid, not whether a light changed: with no light set, 0
// and 1 still return true, and the caller's counter and flag follow the stored choice.
bool MainMenuSettingsManager::ApplyShadows(int shadowIndex) {
    if (shadowIndex != 0 && shadowIndex != 1) return false;
    if (Light* light = directionalLight.Get())
        light->shadows = shadowIndex == 1 ? LightShadows::Soft : LightShadows::None;
    else
        Log::Error(gameObject().Path() + ": MainMenuSettingsManager.directionalLight: not set; shadows left unchanged");
    return true;
}

}  // namespace cordon::game
