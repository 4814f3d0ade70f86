/*
 * Turns language codes into locale choices. A stored code is looked up among the available locales
 * and selected through the localization system, while the first-run choice only returns a code and
 * selects nothing. That choice goes from the device language to a list of candidate codes and on
 * to the first candidate the given locales can satisfy, with English as the fallback.
 */
#include "game/localization/SavedLanguage.h"

#include <string>

#include "platform/l10n/Localization.h"
#include "platform/prefs/PreferencesStore.h"

namespace cordon::game {

void ApplySavedLanguageCode(l10n::Localization& l10n, const PreferencesStore& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return;
    const std::string code = prefs.GetString(key);
    for (const l10n::Locale& locale : l10n.AvailableLocales()) {
        if (locale.code == code) {
            l10n.SetSelectedLocale(&locale);
            return;
        }
    }
}

bool IsArabicCode(std::string_view code) { return code.starts_with("ar"); }

// With nothing selected the answer is false, so callers need no null check of their own.
bool IsArabicSelected(const l10n::Localization& l10n) {
    const l10n::Locale* selected = l10n.SelectedLocale();
    return selected && IsArabicCode(selected->code);
}

namespace {

// The locale codes that speak a device language, best first.
std::vector<std::string_view> CodesFor(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic: return {"ar"};
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return {"zh-Hans", "zh-CN", "zh"};
        case SystemLanguage::English: return {"en"};
        case SystemLanguage::French: return {"fr"};
        case SystemLanguage::German: return {"de"};
        case SystemLanguage::Italian: return {"it"};
        case SystemLanguage::Russian: return {"ru"};
        case SystemLanguage::Spanish: return {"es"};
        case SystemLanguage::Turkish: return {"tr"};
        default: return {};
    }
}

// Two passes, so an exact code wins wherever it stands: with "tr-TR" listed before "tr", "tr" is
// still returned. The size test keeps the index in range, and the dash stops "en" from matching a
// longer code such as "enm".
const l10n::Locale* FindFor(std::string_view code, const std::vector<l10n::Locale>& locales) {
    for (const l10n::Locale& l : locales)
        if (l.code == code) return &l;
    // A regional entry ("tr-TR") speaks the language too.
    for (const l10n::Locale& l : locales)
        if (l.code.size() > code.size() && l.code.starts_with(code) && l.code[code.size()] == '-') return &l;
    return nullptr;
}

}  // namespace

std::string StartupLocaleCode(SystemLanguage language, const std::vector<l10n::Locale>& locales) {
    // Candidate order outranks list order: with "zh" listed before "zh-CN", simplified Chinese
    // still starts in "zh-CN".
    for (std::string_view code : CodesFor(language))
        if (const l10n::Locale* l = FindFor(code, locales)) return l->code;
    if (const l10n::Locale* en = FindFor("en", locales)) return en->code;
    return {};
}

}  // namespace cordon::game
