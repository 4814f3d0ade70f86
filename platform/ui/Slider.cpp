/*
 * Keeps a slider's value, its pictures and its event in step. Pointer input goes through DragTo,
 * which turns a screen point into a fraction of the range; that and the setters end in Set, which
 * clamps, stores, moves the fill and handle anchors and then notifies.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace cordon::ui {

void Slider::Describe(FieldVisitor& v) {
    static const EnumNames kDirections{{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    DescribeSelectable(v);
    v.Enum("direction", direction, kDirections);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("onValueChanged", onValueChanged);
}

float Slider::Clamp(float v) const {
    // The minimum may be above the maximum, say 10 and 0, but std::clamp needs its bounds in
    // order.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = static_cast<float>(math::RoundHalfEven(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value is unchanged, because a new range moves the handle: 5 is halfway in
    // 0 to 10 but a quarter of 0 to 20.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    return math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(math::LerpFloat(minValue_, maxValue_, t)); }

void Slider::DragTo(Vector2 p) {
    if (!IsInteractable()) return;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Screen y grows upwards. In a rectangle from y 100 with height 200, a pointer at 250 gives
    // 0.75 for BottomToTop and 0.25 for TopToBottom. A rectangle without extent gives 0 instead of
    // a division by zero.
    const Rect r = rt->ScreenRect();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height > 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(math::Clamp01(t));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed with the handle at 0.7. The other
    // axis keeps its anchors.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

}  // namespace cordon::ui
