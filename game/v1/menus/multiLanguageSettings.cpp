/*
 * Swaps the scene's texts between two languages in place, using the current wording of a text as
 * the lookup key. Start must collect the texts before it loads the language and translates, or
 * there would be nothing to swap. No original wording is kept: going back works by reading the
 * same table in the other direction.
 */
#include "game/v1/menus/multiLanguageSettings.h"

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Text.h"

namespace cordon::game {

void multiLanguageSettings::Describe(FieldVisitor& v) {
    v.Field("translations", translations);
    v.Field("languageValue", languageValue);
    v.Method("changeLanguageApplyButton_OnClick", this, &multiLanguageSettings::changeLanguageApplyButton_OnClick);
    v.Method("translate", this, &multiLanguageSettings::translate);
    v.Method("languageSelectionDropdownValueStoreGet", this,
             &multiLanguageSettings::languageSelectionDropdownValueStoreGet);
    v.Method("languageSelectionDropdownValueStoreSet", this,
             &multiLanguageSettings::languageSelectionDropdownValueStoreSet);
}

void multiLanguageSettings::Start() {
    // Kept as handles, so a text destroyed later yields null in translate and is skipped.
    for (ui::Text* t : world().FindObjectsOfType<ui::Text>(/*includeInactive=*/true)) all_Texts.emplace_back(t);
    languageSelectionDropdownValueStoreGet();
    translate();
}

void multiLanguageSettings::translate() {
    const bool systemTurkish = v1menu::SystemLanguageIsTurkish(world());
    // Left unset because each branch below either assigns it or returns.
    bool toTurkish;
    if (languageValue == 1 || (languageValue == 0 && systemTurkish))
        toTurkish = true;
    else if (languageValue == 2 || languageValue == 0)
        toTurkish = false;
    else
        return;
    // With the pair "Ayarlar"/"Settings" and Turkish as target, a text reading "Settings" becomes
    // "Ayarlar", and one already reading "Ayarlar" does not match this pair. When two pairs share
    // a source, the earlier one gets the text first, so the table's order matters.
    for (const translator& pair : translations) {
        const std::string& from = toTurkish ? pair._English : pair._Turkish;
        const std::string& to = toTurkish ? pair._Turkish : pair._English;
        for (const Handle<ui::Text>& h : all_Texts)
            if (ui::Text* t = h.Get(); t && t->text == from) t->text = to;
    }
}

// The value is set first because translate reads its direction from it. It is stored even when
// translate knows no direction for it.
void multiLanguageSettings::changeLanguageApplyButton_OnClick(int languageIndex) {
    languageValue = languageIndex;
    translate();
    languageSelectionDropdownValueStoreSet();
}

void multiLanguageSettings::languageSelectionDropdownValueStoreGet() {
    languageValue = Prefs(world()).GetInt(keys::kSelectedLanguage, keys::kV1IntDefault);
    Log::Info("Seçilen Dil : " + std::to_string(languageValue));
}

void multiLanguageSettings::languageSelectionDropdownValueStoreSet() {
    PreferencesStore& prefs = Prefs(world());
    prefs.SetInt(keys::kSelectedLanguage, languageValue);
    Log::Info("Seçilen Dil: " + std::to_string(prefs.GetInt(keys::kSelectedLanguage, keys::kV1IntDefault)));
}

}  // namespace cordon::game
