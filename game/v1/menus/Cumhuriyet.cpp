/*
 * Shows or hides three greeting objects together according to one integer. Start loads it from the
 * preferences, the change handler replaces and stores it, and Update applies it every frame, so a
 * new choice appears without any further call.
 */
#include "game/v1/menus/Cumhuriyet.h"

#include "game/SceneHelpers.h"
#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// The language value is listed as a field, yet Start overwrites it with the stored preference.
void Cumhuriyet::Describe(FieldVisitor& v) {
    v.Field("kutluOlsun", kutluOlsun);
    v.Field("portraitImage", portraitImage);
    v.Field("bayrak", bayrak);
    v.Field("languageValueCumhuriyet", languageValueCumhuriyet);
    v.Method("changeLanguageCumhuriyetApplyButton_OnClick", this,
             &Cumhuriyet::changeLanguageCumhuriyetApplyButton_OnClick);
    v.Method("selectedLanguageCumhuriyetDropdownValueStoreSet", this,
             &Cumhuriyet::selectedLanguageCumhuriyetDropdownValueStoreSet);
}

void Cumhuriyet::Start() {
    languageValueCumhuriyet = Prefs(world()).GetInt(keys::kSelectedLanguageCumhuriyet, keys::kV1IntDefault);
    Log::Info("Seçilen Dil cumhuriyet : " + std::to_string(languageValueCumhuriyet));
}

void Cumhuriyet::ShowGreeting(bool on) {
    SetShown(kutluOlsun, on);
    SetShown(portraitImage, on);
    SetShown(bayrak, on);
}

void Cumhuriyet::Update() {
    switch (languageValueCumhuriyet) {
        // The system language is asked for again each frame and is not kept.
        case 0: ShowGreeting(v1menu::SystemLanguageIsTurkish(world())); break;
        case 1: ShowGreeting(true); break;
        case 2: ShowGreeting(false); break;
        default: break;
    }
}

// The field must be set before the store call, because that method takes no argument and saves
// whatever the field holds.
void Cumhuriyet::changeLanguageCumhuriyetApplyButton_OnClick(int languageIndexCumhuriyet) {
    languageValueCumhuriyet = languageIndexCumhuriyet;
    selectedLanguageCumhuriyetDropdownValueStoreSet();
}

// Can also run on its own, and then saves the current value again.
void Cumhuriyet::selectedLanguageCumhuriyetDropdownValueStoreSet() {
    PreferencesStore& prefs = Prefs(world());
    prefs.SetInt(keys::kSelectedLanguageCumhuriyet, languageValueCumhuriyet);
    Log::Info("Seçilen Dil Cumhuriyet: " +
              std::to_string(prefs.GetInt(keys::kSelectedLanguageCumhuriyet, keys::kV1IntDefault)));
}

}  // namespace cordon::game
