/*
 * Flips the sign of an icon's x for Arabic and restores it for other languages. OnEnable
 * subscribes to locale changes and applies at once, OnDisable unsubscribes, and the handler simply
 * runs Apply again.
 */
#include "game/localization/LevelRequirementIconRTL.h"

#include "game/localization/SavedLanguage.h"
#include "platform/core/World.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/RectTransform.h"

namespace cordon::game {

void LevelRequirementIconRTL::Describe(FieldVisitor& v) { v.Field("_icon", _icon); }

void LevelRequirementIconRTL::Awake() {
    if (_icon) _originalX = _icon->anchoredPosition.x;
}

void LevelRequirementIconRTL::OnEnable() {
    subscription_ = world().System<l10n::Localization>().SelectedLocaleChanged.Add(
        [this](const l10n::Locale* locale) { OnLocaleChanged(locale); });
    Apply();
}

void LevelRequirementIconRTL::OnDisable() {
    if (auto* l10n = world().FindSystem<l10n::Localization>()) l10n->SelectedLocaleChanged.Remove(subscription_);
}

void LevelRequirementIconRTL::OnLocaleChanged(const l10n::Locale*) { Apply(); }

bool LevelRequirementIconRTL::IsArabicLanguage(const l10n::Localization& l10n) { return IsArabicSelected(l10n); }

void LevelRequirementIconRTL::Apply() {
    if (!_icon) return;
    if (!_initialized) {
        _originalX = _icon->anchoredPosition.x;
        _initialized = true;
    }
    const bool arabic = IsArabicLanguage(world().System<l10n::Localization>());
    // Worked out from the stored x, not the current one, so repeated calls do not flip it back:
    // with 40 stored, Arabic gives -40 however often this runs.
    _icon->anchoredPosition.x = arabic ? -_originalX : _originalX;
}

}  // namespace cordon::game
