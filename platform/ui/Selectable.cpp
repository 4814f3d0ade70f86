/*
 * Carries out button clicks and toggle flips. Pointer clicks pass the IsInteractable check first,
 * while code calling SetIsOn can change a toggle that is not interactable.
 */
#include "platform/ui/Selectable.h"

namespace cordon::ui {

void Selectable::DescribeSelectable(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
}

void Button::Describe(FieldVisitor& v) {
    DescribeSelectable(v);
    v.Field("onClick", onClick);
    v.Method("Press", this, &Button::Press);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::Describe(FieldVisitor& v) {
    DescribeSelectable(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("onValueChanged", onValueChanged);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    // State and check mark change before the event, so a listener that reads isOn sees the new
    // value.
    UpdateGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (Image* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace cordon::ui
