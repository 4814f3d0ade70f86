/*
 * Keeps the four choices of the settings panel in index fields and carries them between the button
 * rows, the preferences and the engine. A click changes a field and its row; SettingsSave writes
 * the fields to the preferences and applies them; Start and Back go through ApplyStored or
 * ApplyDefaults, which call LoadChoices before touching the engine. The saved flag read by
 * HasSavedSettings decides between stored values and defaults. Stored numbers may be out of range:
 * quality is clamped, a bad frame-rate or shadow index is ignored, and the control mode is passed
 * on as it is.
 */
#include "game/mission/SettingsManager.h"

#include <algorithm>

#include "game/ads/ConsentManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Light.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleControls.h"

namespace cordon::game {

namespace {

bool IsFpsIndex(int index) { return index >= 0 && index <= 2; }
bool IsShadowIndex(int index) { return index == 0 || index == 1; }

// The chosen option cannot be pressed again; its child "Chosen", when it has
// one, marks it with more than the greyed tint of a locked button.
void MarkRow(const std::vector<Handle<ui::Button>>& row, int selected) {
    // A button's position is its value: with 1 selected in a row of three, button 1 is locked and
    // buttons 0 and 2 can be pressed. A selected value outside the row, such as 5, locks none. An
    // empty handle is skipped but still uses up its position.
    for (size_t i = 0; i < row.size(); ++i) {
        ui::Button* b = row[i].Get();
        if (!b) continue;
        const bool chosen = static_cast<int>(i) == selected;
        b->interactable = !chosen;
        if (Transform* mark = b->transform().Find("Chosen")) mark->gameObject().SetActive(chosen);
    }
}

}  // namespace

// The strings are independent of the C++ names: renaming a member does not change what is
// registered, and changing a string breaks whatever data refers to it.
void SettingsManager::Describe(FieldVisitor& v) {
    v.Field("_qualitySettings_Buttons", _qualitySettings_Buttons);
    v.Field("_graphicsQualityIndexCounter", _graphicsQualityIndexCounter);
    v.Field("_vehicleControl_Buttons", _vehicleControl_Buttons);
    v.Field("_vehicleControlIndexCounter", _vehicleControlIndexCounter);
    v.Field("_fpsValueSettings_Buttons", _fpsValueSettings_Buttons);
    v.Field("_fpsValueControlIndexCounter", _fpsValueControlIndexCounter);
    v.Field("_shadowSetting_Buttons", _shadowSetting_Buttons);
    v.Field("_shadowActiveControlIndexCounter", _shadowActiveControlIndexCounter);
    v.Field("_directionalLight", _directionalLight);
    v.Field("_privacyInfoPanel", _privacyInfoPanel);
    v.Method("GraphicsQualitySettings", this, &SettingsManager::GraphicsQualitySettings);
    v.Method("VehicleControlSettings", this, &SettingsManager::VehicleControlSettings);
    v.Method("FpsValueControlSettings", this, &SettingsManager::FpsValueControlSettings);
    v.Method("ShadowControlSettings", this, &SettingsManager::ShadowControlSettings);
    v.Method("SettingsSave", this, &SettingsManager::SettingsSave);
    v.Method("SettingsButton_OnClick", this, &SettingsManager::SettingsButton_OnClick);
    v.Method("SettingsPanelBackButton_OnClick", this, &SettingsManager::SettingsPanelBackButton_OnClick);
    v.Method("OnPrivacyButtonClicked", this, &SettingsManager::OnPrivacyButtonClicked);
}

// Back's path sets the index fields and the engine together. It does not mark the rows;
// SettingsButton_OnClick does that when the panel opens.
void SettingsManager::Start() { SettingsPanelBackButton_OnClick(); }

// ---- row clicks

void SettingsManager::GraphicsQualitySettings(int graphicsQualityIndex) {
    // Taken as given: an index above the last level is clamped later, when it is applied or
    // reloaded.
    _graphicsQualityIndexCounter = graphicsQualityIndex;
    MarkRow(_qualitySettings_Buttons, _graphicsQualityIndexCounter);
}

void SettingsManager::VehicleControlSettings(int vehicleControlIndex) {
    _vehicleControlIndexCounter = vehicleControlIndex;
    MarkRow(_vehicleControl_Buttons, _vehicleControlIndexCounter);
}

void SettingsManager::FpsValueControlSettings(int fpsValueControlIndex) {
    _fpsValueControlIndexCounter = fpsValueControlIndex;
    MarkRow(_fpsValueSettings_Buttons, _fpsValueControlIndexCounter);
}

void SettingsManager::ShadowControlSettings(int shadowActiveControlIndex) {
    _shadowActiveControlIndexCounter = shadowActiveControlIndex;
    MarkRow(_shadowSetting_Buttons, _shadowActiveControlIndexCounter);
}

// ---- panel buttons

void SettingsManager::SettingsSave() {
    PreferencesStore& prefs = Prefs(world());
    // From here on HasSavedSettings is true, so Back and the next start use the stored values
    // instead of the defaults.
    prefs.SetInt(keys::kDefaultSettings, 1);

    prefs.SetInt(keys::kGraphicQuality, _graphicsQualityIndexCounter);
    // The clamp affects the applied level, not the stored one: with three levels, an index of 7 is
    // stored as 7 and applied as 2.
    ApplyQuality(ClampedQuality(prefs.GetInt(keys::kGraphicQuality, keys::kGraphicQualityDefault)));

    ApplyVehicleControl(_vehicleControlIndexCounter);
    prefs.SetInt(keys::kVehicleControl, _vehicleControlIndexCounter);

    prefs.SetInt(keys::kFpsValueControl, _fpsValueControlIndexCounter);
    ApplyFrameRate(prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault));

    prefs.SetInt(keys::kShadowActiveControl, _shadowActiveControlIndexCounter);
    ApplyShadows(prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault));
}

void SettingsManager::SettingsButton_OnClick() {
    // Before the first save the rows show the choices being edited. After it
    // they show the stored values, a stored value that no button stands for
    // marking none; edits left from an earlier visit that ended without Save
    // or Back are dropped, so that Save stores what the rows show.
    if (!HasSavedSettings()) {
        RefreshRows();
        return;
    }
    LoadChoices();
    const PreferencesStore& prefs = Prefs(world());
    MarkRow(_qualitySettings_Buttons, _graphicsQualityIndexCounter);
    MarkRow(_vehicleControl_Buttons, _vehicleControlIndexCounter);
    // This row and the next are marked from the preferences, not from the fields, because
    // LoadChoices leaves a field alone when the stored value is unusable. A stored 7 thus marks
    // nothing, while the field may still hold an earlier 1.
    MarkRow(_fpsValueSettings_Buttons, prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault));
    MarkRow(_shadowSetting_Buttons, prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault));
}

void SettingsManager::SettingsPanelBackButton_OnClick() {
    if (HasSavedSettings())
        ApplyStored();
    else
        ApplyDefaults();
}

void SettingsManager::OnPrivacyButtonClicked() {
    // The local panel is the fallback both when no ConsentManager is registered and when no
    // privacy options are required. If the panel handle is empty as well, the click does nothing.
    ConsentManager* consent = ConsentManager::Instance();
    if (consent && consent->IsPrivacyOptionsRequired()) {
        consent->OpenPrivacyOptions();
        return;
    }
    if (GameObject* panel = _privacyInfoPanel.Get()) panel->SetActive(true);
}

// ---- choices in effect

bool SettingsManager::HasSavedSettings() {
    return Prefs(world()).GetInt(keys::kDefaultSettings, keys::kDefaultSettingsDefault) != 0;
}

void SettingsManager::LoadChoices() {
    if (!HasSavedSettings()) {
        // The same constants that ApplyDefaults applies, so the fields and the engine agree until
        // something is clicked.
        _graphicsQualityIndexCounter = keys::kUnsavedQuality;
        _vehicleControlIndexCounter = keys::kUnsavedVehicleControl;
        _fpsValueControlIndexCounter = keys::kUnsavedFpsIndex;
        _shadowActiveControlIndexCounter = keys::kUnsavedShadowIndex;
        return;
    }
    const PreferencesStore& prefs = Prefs(world());
    _graphicsQualityIndexCounter = ClampedQuality(prefs.GetInt(keys::kGraphicQuality, keys::kGraphicQualityDefault));
    // Kept even outside 0..3: the mode stays, the row then marks nothing.
    _vehicleControlIndexCounter = prefs.GetInt(keys::kVehicleControl, keys::kVehicleControlDefault);
    const int fps = prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault);
    if (IsFpsIndex(fps)) _fpsValueControlIndexCounter = fps;
    const int shadow = prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault);
    if (IsShadowIndex(shadow)) _shadowActiveControlIndexCounter = shadow;
}

void SettingsManager::ApplyDefaults() {
    // Nothing is written to the preferences here, so the saved flag stays clear and later starts
    // take this path again until Save is pressed.
    LoadChoices();
    ApplyQuality(keys::kUnsavedQuality);
    ApplyVehicleControl(keys::kUnsavedVehicleControl);
    ApplyFrameRate(keys::kUnsavedFpsIndex);
    ApplyShadows(keys::kUnsavedShadowIndex);
}

void SettingsManager::ApplyStored() {
    // Must come first: the quality and control calls below take their values from the fields it
    // fills.
    LoadChoices();
    const PreferencesStore& prefs = Prefs(world());
    ApplyQuality(_graphicsQualityIndexCounter);
    ApplyVehicleControl(_vehicleControlIndexCounter);
    // An unusable stored value leaves the frame rate and the shadows as they are.
    ApplyFrameRate(prefs.GetInt(keys::kFpsValueControl, keys::kFpsValueControlDefault));
    ApplyShadows(prefs.GetInt(keys::kShadowActiveControl, keys::kShadowActiveControlDefault));
}

// ---- effects

int SettingsManager::ClampedQuality(int level) {
    const int count = static_cast<int>(world().System<QualitySettings>().levels().size());
    // With five levels the range is 0..4, so 9 becomes 4 and -2 becomes 0. With no levels count -
    // 1 is -1; std::max raises it to 0 because std::clamp requires an upper bound that is not
    // below the lower one.
    return std::clamp(level, 0, std::max(count - 1, 0));
}

void SettingsManager::ApplyQuality(int level) {
    world().System<QualitySettings>().SetQualityLevel(level);
    // The application mirrors the level once it was told the project's levels.
    Application& app = world().System<Application>();
    if (app.QualityLevelCount() > 0) app.SetQualityLevel(level);
}

void SettingsManager::ApplyVehicleControl(int index) { world().System<VehicleControls>().SetModeIndex(index); }

void SettingsManager::ApplyFrameRate(int fpsIndex) {
    if (IsFpsIndex(fpsIndex)) world().System<Application>().SetTargetFrameRate(keys::FrameRateOf(fpsIndex));
}

void SettingsManager::ApplyShadows(int shadowIndex) {
    // Tested before the light is looked up, so an unusable value ends quietly and a missing light
    // is reported only when there was a setting to apply.
    if (!IsShadowIndex(shadowIndex)) return;
    Light* light = _directionalLight.Get();
    if (!light) {
        Log::Error(gameObject().Path() + ": SettingsManager._directionalLight: not set; shadows left unchanged");
        return;
    }
    light->shadows = shadowIndex == 1 ? LightShadows::Soft : LightShadows::None;
}

// Marks the rows from the fields, unsaved clicks included, without reading the preferences.
void SettingsManager::RefreshRows() {
    MarkRow(_qualitySettings_Buttons, _graphicsQualityIndexCounter);
    MarkRow(_vehicleControl_Buttons, _vehicleControlIndexCounter);
    MarkRow(_fpsValueSettings_Buttons, _fpsValueControlIndexCounter);
    MarkRow(_shadowSetting_Buttons, _shadowActiveControlIndexCounter);
}

}  // namespace cordon::game
