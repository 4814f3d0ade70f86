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

bool IsArabicSelected(const l10n::Localization& l10n) {
    const l10n::Locale* selected = l10n.SelectedLocale();
    return selected && IsArabicCode(selected->code);
}

}  // namespace cordon::game
