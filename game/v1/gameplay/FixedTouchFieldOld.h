#pragma once
// An older drag area on the legacy pointer readings: while held, TouchDist is
// the pointer's movement in screen pixels since the previous frame. The press
// follows the touch at index PointerId of the touches held now, or the mouse
// when there is no such touch. No game code reads it; scenes may still hold it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::game {

class FixedTouchFieldOld : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
    CORDON_COMPONENT(FixedTouchFieldOld)
public:
    Vector2 TouchDist{0, 0};
    Vector2 PointerOld{0, 0};
    int PointerId = 0;
    bool Pressed = false;

    void Describe(FieldVisitor& v) override;
    void Update() override;
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData&) override { Pressed = false; }
};

}  // namespace cordon::game
