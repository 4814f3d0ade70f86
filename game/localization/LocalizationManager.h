#pragma once
// The menu's language button: steps through the project's locales in list
// order (wrapping round), remembers the choice across runs and shows the
// selected language by its own name.
//
// Presses are ignored until the localization system has initialised: before
// that nothing is selected, and cycling from "nothing" would overwrite the
// player's stored choice with the first locale.

#include <string>
#include <string_view>

#include "game/mission/PrefsKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace cordon {
namespace l10n {
struct Locale;
}
namespace ui {
class Text;
}
}  // namespace cordon

namespace cordon::game {

class LocalizationManager : public Component {
    CORDON_COMPONENT(LocalizationManager)
public:
    static constexpr std::string_view LanguagePrefKey = keys::kSelectedLanguageCode;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void OnLanguageButtonClicked();

    // The language's name in that language for the nine built-in ones (by
    // code prefix, case-insensitive), else the locale's own name.
    static std::string GetDisplayName(const l10n::Locale& locale);

private:
    Routine Init();
    void SaveLanguage(const std::string& code);
    void LoadAndApplySavedLanguage();
    void UpdateButtonText();

    Handle<ui::Text> _buttonText;
};

}  // namespace cordon::game
