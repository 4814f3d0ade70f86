#pragma once
// Moves a reward button's icon to a set horizontal place while Arabic is the
// selected language (the button's layout reads right to left), and back to
// where the scene put it otherwise. Follows the language only while enabled;
// enabling applies at once, so a change made meanwhile is caught up.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace cordon {
namespace l10n {
struct Locale;
}
namespace ui {
class RectTransform;
}
}  // namespace cordon

namespace cordon::game {

class ArabicRewardButtonX : public Component {
    CORDON_COMPONENT(ArabicRewardButtonX)
public:
    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Apply();

private:
    void OnLocaleChanged(const l10n::Locale* locale);

    Handle<ui::RectTransform> _icon;  // unset: this object's own rectangle
    float _arabicX = 0;
    float _originalX = 0;
    float _originalY = 0;
    Event<const l10n::Locale*>::Token subscription_ = 0;
};

}  // namespace cordon::game
