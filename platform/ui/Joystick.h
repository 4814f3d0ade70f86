#pragma once
// The on-screen joystick: pressing and dragging inside its background moves
// the knob; Horizontal and Vertical read the deflection in [-1, 1]. The
// deflection is the pointer's offset from the background's centre divided by
// the background's half size, limited to length 1; below deadZone it is 0.
// The knob sits at deflection x half size x handleRange. Releasing resets it.

#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace cordon::ui {

// The engine's numbering; stored in scene data.
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    CORDON_COMPONENT(Joystick)
public:
    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    Handle<RectTransform> background;  // this object's rectangle when empty
    Handle<RectTransform> handle;      // the knob

    void Describe(FieldVisitor& v) override;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }

    // A deflection given directly (scripted input), limited as a drag is.
    void SetInput(Vector2 deflection);
    // The screen point a pointer holds to give `deflection` (the inverse of
    // a drag's reading), limited to length 1.
    Vector2 PointFor(Vector2 deflection) const;
    // Input to zero, knob back to the centre.
    void ResetInput();

    void OnPointerDown(const PointerEventData& e) override { OnDrag(e); }
    void OnDrag(const PointerEventData& e) override;
    // The knob follows the finger at once: a small steer is still a steer.
    bool UsesDragThreshold() const override { return false; }
    void OnPointerUp(const PointerEventData&) override { ResetInput(); }

private:
    RectTransform* Background() const;
    void MoveHandle();
    Vector2 input_{0, 0};
};

}  // namespace cordon::ui
