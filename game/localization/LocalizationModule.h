#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// LanguageBootStrapper, LocalizationManager, LocalizedTMPArabicFix,
// ArabicRewardButtonX, LevelRequirementIconRTL.
void RegisterLocalizationComponents(ComponentRegistry& registry);
}  // namespace cordon::game
