/*
 * Registers the component types of the localization group with the registry passed in, so the
 * caller needs only the one function and none of the component headers.
 */
#include "game/localization/LocalizationModule.h"

#include "game/localization/ArabicRewardButtonX.h"
#include "game/localization/FixedText.h"
#include "game/localization/LanguageBootStrapper.h"
#include "game/localization/LevelRequirementIconRTL.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedTMPArabicFix.h"
#include "platform/core/Registry.h"

namespace cordon::game {

// A new component of this group needs both its include above and its own Register line here.
void RegisterLocalizationComponents(ComponentRegistry& registry) {
    registry.Register<LanguageBootStrapper>();
    registry.Register<LocalizationManager>();
    registry.Register<LocalizedTMPArabicFix>();
    registry.Register<ArabicRewardButtonX>();
    registry.Register<LevelRequirementIconRTL>();
    registry.Register<FixedText>();
}

}  // namespace cordon::game
