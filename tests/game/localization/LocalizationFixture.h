#pragma once
// Scene tests of the language classes: the game's world with this module's
// components registered, and the localization system configured per test
// (it can be configured only before its initialisation starts).

#include <string>
#include <string_view>
#include <vector>

#include "game/localization/LocalizationModule.h"
#include "platform/core/Registry.h"
#include "platform/l10n/Localization.h"
#include "platform/scene/DataFolder.h"
#include "platform/text/Arabic.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {

class LocalizationFixture : public SceneFixture {
protected:
    LocalizationFixture() { game::RegisterLocalizationComponents(ComponentRegistry::Global()); }

    l10n::Localization& l10n() { return world().System<l10n::Localization>(); }

    // Replaces the project's locale list; call before the scene loads.
    void UseLocales(std::vector<l10n::Locale> locales, int initFrames = 1) {
        l10n::LocalizationSettings s;
        s.locales = std::move(locales);
        s.tablesDirectory = DataDirectory() / "l10n";
        s.initFrames = initFrames;
        l10n().Configure(std::move(s));
    }

    std::string SelectedCode() {
        const l10n::Locale* l = l10n().SelectedLocale();
        return l ? l->code : std::string("<none>");
    }

    void Select(std::string_view code) {
        const l10n::Locale* l = l10n().FindLocale(code);
        ASSERT_NE(l, nullptr) << code;
        l10n().SetSelectedLocale(l);
    }

    static std::string Shaped(std::string_view s) { return text::ShapeArabic(s, true, true); }
};

}  // namespace cordon::test
