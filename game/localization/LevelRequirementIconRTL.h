#pragma once
// Mirrors an icon of the level map's requirement panel around its anchor
// while Arabic is the selected language: x becomes -x, y stays. The scene's
// x is captured at the first application and is the reference from then on.
// Follows the language only while enabled; enabling applies at once.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace cordon {
namespace l10n {
class Localization;
struct Locale;
}  // namespace l10n
namespace ui {
class RectTransform;
}
}  // namespace cordon

namespace cordon::game {

class LevelRequirementIconRTL : public Component {
    CORDON_COMPONENT(LevelRequirementIconRTL)
public:
    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Apply();
    static bool IsArabicLanguage(const l10n::Localization& l10n);

private:
    void OnLocaleChanged(const l10n::Locale* locale);

    Handle<ui::RectTransform> _icon;  // required for any effect
    float _originalX = 0;
    bool _initialized = false;
    Event<const l10n::Locale*>::Token subscription_ = 0;
};

}  // namespace cordon::game
