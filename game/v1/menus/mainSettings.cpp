/*
 * Moves three settings between the saved preferences, the panel's controls and the running engine.
 * The change handlers for quality and volume act on the engine at once but store nothing; only the
 * apply button writes the preferences. Start, opening the panel and the back button all go through
 * mainSettingsStoreGet, which sets the controls from the stored values and so drops unsaved
 * choices.
 */
#include "game/v1/menus/mainSettings.h"

#include <string>

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/render/Light.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace cordon::game {

void mainSettings::Describe(FieldVisitor& v) {
    v.Field("mainSettings_Panel_Object", mainSettings_Panel_Object);
    v.Field("graphicSettingsSelection_Dropdown", graphicSettingsSelection_Dropdown);
    v.Field("resolutionSettingsSelection_Dropdown", resolutionSettingsSelection_Dropdown);
    v.Field("volumeControlSettings_Slider", volumeControlSettings_Slider);
    v.Field("audioMixer", audioMixer);
    v.Method("mainMenuSettingsButton_OnClick", this, &mainSettings::mainMenuSettingsButton_OnClick);
    v.Method("graphicSettings", this, &mainSettings::graphicSettings);
    v.Method("volumeControlSettings", this, &mainSettings::volumeControlSettings);
    v.Method("mainSettingsApplyButton_OnClick", this, &mainSettings::mainSettingsApplyButton_OnClick);
    v.Method("mainSettingsBackButton_OnClick", this, &mainSettings::mainSettingsBackButton_OnClick);
}

// The controls are loaded although the panel is hidden, so they already match the preferences
// before it is first opened.
void mainSettings::Start() {
    SetShown(mainSettings_Panel_Object, false);
    mainSettingsStoreGet();
}

// The three log helpers read the preference back instead of the control, so after an apply the log
// shows what the store really holds.
void mainSettings::LogQuality() {
    Log::Info("Seçilen Grafik Kalitesi: " +
              std::to_string(Prefs(world()).GetInt(keys::kGraphicQuality, keys::kV1IntDefault)));
}
void mainSettings::LogResolution() {
    Log::Info("Seçilen Çözünürlük Kalitesi: " +
              std::to_string(Prefs(world()).GetInt(keys::kResolutionQuality, keys::kV1IntDefault)));
}
// The number is formatted by the current culture, so its decimal separator may be a comma.
void mainSettings::LogVolume() {
    const float v = Prefs(world()).GetFloat(keys::kSoundLevelSettings, keys::kV1FloatDefault);
    Log::Info("Ayarlanan Ses Seviyesi: " + v1menu::CurrentCulture(world()).Format(v, "G"));
}

void mainSettings::mainSettingsStoreGet() {
    PreferencesStore& prefs = Prefs(world());
    LogQuality();
    if (ui::Dropdown* d = graphicSettingsSelection_Dropdown.Get())
        d->SetValue(prefs.GetInt(keys::kGraphicQuality, keys::kV1IntDefault));
    // The options must be rebuilt before the stored index is selected below. The other way round,
    // the selection would refer to the old list, which this call clears.
    resolutionSettings();
    LogResolution();
    if (ui::Dropdown* d = resolutionSettingsSelection_Dropdown.Get())
        d->SetValue(prefs.GetInt(keys::kResolutionQuality, keys::kV1IntDefault));
    LogVolume();
    if (ui::Slider* s = volumeControlSettings_Slider.Get())
        s->SetValue(prefs.GetFloat(keys::kSoundLevelSettings, keys::kV1FloatDefault));
}

// Option i always describes resolutions[i], and the preference stores that position, not the size
// itself. Equal sizes are therefore kept as separate options; dropping or sorting them only in the
// dropdown would shift the positions. Without a dropdown the vector is still refreshed.
void mainSettings::resolutionSettings() {
    resolutions = world().System<Application>().Resolutions();
    ui::Dropdown* d = resolutionSettingsSelection_Dropdown.Get();
    if (!d) return;
    d->ClearOptions();
    std::vector<std::string> options;
    options.reserve(resolutions.size());
    for (const Resolution& r : resolutions) options.push_back(std::to_string(r.width) + "x" + std::to_string(r.height));
    d->AddOptions(options);
}

void mainSettings::mainMenuSettingsButton_OnClick() {
    SetShown(mainSettings_Panel_Object, true);
    mainSettingsStoreGet();
}

// QualitySettings gets the index as it comes, while the application gets it only inside its own
// range: with three levels, 0 to 2 reach both and 3 reaches only the first.
void mainSettings::graphicSettings(int qualityIndex) {
    world().System<QualitySettings>().SetQualityLevel(qualityIndex);
    Application& app = world().System<Application>();
    if (qualityIndex >= 0 && qualityIndex < app.QualityLevelCount()) app.SetQualityLevel(qualityIndex);
}

// The value is passed on unscaled, so the slider's range has to be in the units of the mixer's
// parameter. An unknown mixer and a parameter it does not expose end in the same error.
void mainSettings::volumeControlSettings(float volume) {
    AudioMixer* mixer = world().System<AudioSystem>().FindMixer(audioMixer.name);
    if (!mixer || !mixer->SetFloat("volume", volume))
        Log::Error(gameObject().Path() + ": mainSettings.audioMixer: no mixer '" + audioMixer.name +
                   "' exposing \"volume\"");
}

// A control that is missing leaves its preference as it was. Quality and volume are not sent to
// the engine here; that is the work of their change handlers.
void mainSettings::mainSettingsApplyButton_OnClick() {
    SetShown(mainSettings_Panel_Object, false);
    PreferencesStore& prefs = Prefs(world());
    if (ui::Dropdown* d = graphicSettingsSelection_Dropdown.Get()) prefs.SetInt(keys::kGraphicQuality, d->value());
    LogQuality();
    if (ui::Dropdown* d = resolutionSettingsSelection_Dropdown.Get())
        prefs.SetInt(keys::kResolutionQuality, d->value());
    LogResolution();
    if (ui::Slider* s = volumeControlSettings_Slider.Get()) prefs.SetFloat(keys::kSoundLevelSettings, s->value());
    LogVolume();
}

// Only the controls are set back from the store here; this handler makes no direct call to the
// quality or mixer systems.
void mainSettings::mainSettingsBackButton_OnClick() {
    SetShown(mainSettings_Panel_Object, false);
    mainSettingsStoreGet();
}

}  // namespace cordon::game
