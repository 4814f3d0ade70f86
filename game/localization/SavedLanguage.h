#pragma once
// The rules the language classes share: how the player's stored locale code
// is put back, and when a locale counts as Arabic.

#include <string>
#include <string_view>
#include <vector>

#include "platform/app/SystemLanguage.h"

namespace cordon {
class PreferencesStore;
namespace l10n {
class Localization;
struct Locale;
}  // namespace l10n
}  // namespace cordon

namespace cordon::game {

// Selects the first available locale whose code equals the stored code
// exactly (ordinal, case-sensitive). With no stored code, or a code that
// matches none, the selection stays as it is and the stored code is kept.
void ApplySavedLanguageCode(l10n::Localization& l10n, const PreferencesStore& prefs, std::string_view key);

// Codes that begin with "ar" (as written, no case folding).
bool IsArabicCode(std::string_view code);
// A locale is selected and its code is Arabic.
bool IsArabicSelected(const l10n::Localization& l10n);

// The locale a first run starts in: the one of `locales` that speaks the
// device's language ("tr" for Turkish, "zh-Hans" for simplified Chinese...),
// else "en" when it is listed, else empty (the first locale).
std::string StartupLocaleCode(SystemLanguage language, const std::vector<l10n::Locale>& locales);

}  // namespace cordon::game
