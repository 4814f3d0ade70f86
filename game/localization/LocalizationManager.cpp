/*
 * Runs the language button: Start launches a routine that waits for localization to initialise,
 * puts the stored locale back and labels the button. A press selects the next locale, stores its
 * code and labels the button again. Loading and saving use the same preference key, and the label
 * is always built from the locale the system reports as selected.
 */
#include "game/localization/LocalizationManager.h"

#include <array>
#include <utility>

#include "game/localization/SavedLanguage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/Localization.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/Arabic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {

// Tested in this order; the first prefix that matches names the language.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kNativeNames{{
    {"ar", "العربية"},
    {"zh", "简体中文"},
    {"en", "English"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"it", "Italiano"},
    {"ru", "Русский"},
    {"es", "Español"},
    {"tr", "Türkçe"},
}};

// ASCII only: locale codes are ASCII, and a culture-aware lowering (Turkish
// dotless i) must not change which prefix matches.
std::string AsciiLower(std::string_view s) {
    // Works on bytes, so UTF-8 bytes outside A to Z pass unchanged: "zh-Hans" becomes "zh-hans".
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

void LocalizationManager::Describe(FieldVisitor& v) {
    v.Field("_buttonText", _buttonText);
    v.Method("OnLanguageButtonClicked", this, &LocalizationManager::OnLanguageButtonClicked);
}

void LocalizationManager::Start() {
    if (!_buttonText) Log::Error("LocalizationManager on " + gameObject().Path() + ": _buttonText is not set");
    StartRoutine(Init());
}

Routine LocalizationManager::Init() {
    co_await WaitForOperation(world().System<l10n::Localization>().InitializationOperation());
    // The stored locale has to be selected before the label is written, or the button would show
    // the language that was selected before it.
    LoadAndApplySavedLanguage();
    UpdateButtonText();
}

void LocalizationManager::OnLanguageButtonClicked() {
    auto& l10n = world().System<l10n::Localization>();
    if (!l10n.IsInitialized()) return;
    const auto& locales = l10n.AvailableLocales();
    if (locales.empty()) {
        Log::Warning("LocalizationManager on " + gameObject().Path() + ": the project lists no locales");
        return;
    }
    // Stays -1 when the selected locale is not in the list, so the step below lands on index 0.
    int index = -1;
    // Compares addresses, not codes: the selected locale is expected to be an element of this same
    // list.
    for (size_t i = 0; i < locales.size(); ++i)
        if (&locales[i] == l10n.SelectedLocale()) index = static_cast<int>(i);
    // With three locales, index 2 gives 3 % 3 = 0 and wraps to the first. The empty list was
    // turned away above, so the modulo never divides by zero.
    const l10n::Locale& next = locales[static_cast<size_t>(index + 1) % locales.size()];
    l10n.SetSelectedLocale(&next);
    SaveLanguage(next.code);
    UpdateButtonText();
}

std::string LocalizationManager::GetDisplayName(const l10n::Locale& locale) {
    const std::string code = AsciiLower(locale.code);
    // A prefix match lets regional codes share a name: "en-GB" finds "en" and shows "English".
    for (const auto& [prefix, name] : kNativeNames)
        if (code.starts_with(prefix)) return std::string(name);
    return locale.name;
}

void LocalizationManager::SaveLanguage(const std::string& code) {
    PreferencesStore& prefs = Prefs(world());
    prefs.SetString(LanguagePrefKey, code);
    if (!prefs.Save())
        Log::Error("LocalizationManager: preferences store: key \"" + std::string(LanguagePrefKey) +
                   "\" could not be written");
}

void LocalizationManager::LoadAndApplySavedLanguage() {
    ApplySavedLanguageCode(world().System<l10n::Localization>(), Prefs(world()), LanguagePrefKey);
}

void LocalizationManager::UpdateButtonText() {
    // Nothing is selected only when the project lists no locales.
    const l10n::Locale* selected = world().System<l10n::Localization>().SelectedLocale();
    if (!selected || !_buttonText) return;
    std::string name = GetDisplayName(*selected);
    // Only the Arabic name needs joined letters in display order; the other names are written as
    // they are.
    if (IsArabicCode(selected->code))
        name = text::ShapeArabic(name, /*keepDiacritics=*/true, /*arabicIndicDigits=*/true);
    _buttonText->text = std::move(name);
}

}  // namespace cordon::game
