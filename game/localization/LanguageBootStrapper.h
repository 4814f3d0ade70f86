#pragma once
// Puts the player's stored language back at start-up, once the localization
// system has initialised. Lives for the whole run (its object survives scene
// loads, so it must be a root object). There is deliberately no duplicate
// check: every load of a scene holding it adds one more surviving copy, and
// each copy applies the stored language once and then stays idle.

#include <string_view>

#include "game/mission/PrefsKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace cordon::game {

class LanguageBootStrapper : public Component {
    CORDON_COMPONENT(LanguageBootStrapper)
public:
    static constexpr std::string_view LanguagePrefKey = keys::kSelectedLanguageCode;

    void Awake() override;

private:
    Routine ApplySavedLanguage();
};

}  // namespace cordon::game
