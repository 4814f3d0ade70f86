/*
 * Records the icon's authored position in Awake, then writes the position again from Apply each
 * time the component is enabled or the selected locale changes. The locale handed to the listener
 * is ignored: Apply asks the localization system, so both routes decide in the same way.
 */
#include "game/localization/ArabicRewardButtonX.h"

#include "game/localization/SavedLanguage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/RectTransform.h"

namespace cordon::game {

void ArabicRewardButtonX::Describe(FieldVisitor& v) {
    v.Field("_icon", _icon);
    v.Field("_arabicX", _arabicX);
}

void ArabicRewardButtonX::Awake() {
    if (!_icon) _icon = GetComponent<ui::RectTransform>();
    if (!_icon) {
        Log::Error("ArabicRewardButtonX on " + gameObject().Path() +
                   ": _icon is not set and the object has no RectTransform");
        return;
    }
    // Read before the first OnEnable moves the icon, otherwise the Arabic x could be taken for the
    // authored one.
    _originalX = _icon->anchoredPosition.x;
    _originalY = _icon->anchoredPosition.y;
}

void ArabicRewardButtonX::OnEnable() {
    subscription_ = world().System<l10n::Localization>().SelectedLocaleChanged.Add(
        [this](const l10n::Locale* locale) { OnLocaleChanged(locale); });
    Apply();
}

void ArabicRewardButtonX::OnDisable() {
    // The system outlives every object, but may be absent in a bare world.
    if (auto* l10n = world().FindSystem<l10n::Localization>()) l10n->SelectedLocaleChanged.Remove(subscription_);
}

void ArabicRewardButtonX::OnLocaleChanged(const l10n::Locale*) { Apply(); }

void ArabicRewardButtonX::Apply() {
    // Reached without an icon when Awake found none, since the subscription is made regardless.
    if (!_icon) return;
    const bool arabic = IsArabicSelected(world().System<l10n::Localization>());
    _icon->anchoredPosition = {arabic ? _arabicX : _originalX, _originalY};
}

}  // namespace cordon::game
