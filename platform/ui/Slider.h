#pragma once
// Slider: a value in [minValue, maxValue], optionally whole numbers, set by
// code or by pressing and dragging along the slider's rectangle. Changing the
// range re-clamps the value. onValueChanged is raised only when the value
// really changes.

#include "platform/core/Handle.h"
#include "platform/core/PersistentEvent.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cordon::ui {

// The engine's numbering; stored in scene data.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler {
    CORDON_COMPONENT(Slider)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;    // stretched from the start to the value
    Handle<RectTransform> handleRect;  // anchored at the value
    PersistentEvent<float> onValueChanged;

    void Describe(FieldVisitor& v) override;
    // Scene data may hold a value outside the range: clamp it, silently.
    void Awake() override { Set(value_, false); }

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override {
        Selectable::OnPointerDown(e);
        DragTo(e.position);
    }
    void OnDrag(const PointerEventData& e) override { DragTo(e.position); }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void DragTo(Vector2 screenPoint);
    void UpdateVisuals();

    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace cordon::ui
