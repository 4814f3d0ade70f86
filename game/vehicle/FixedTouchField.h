#pragma once
// An on-screen drag area: while held, TouchDist is the pointer's movement in
// screen pixels since the previous frame (not scaled by time); (0, 0) while
// not held. The pointer id of the press is read as a touch slot index; a
// press that has no such slot follows the mouse instead; a frame with neither
// reading reports no movement.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::game {

// What a look multiplies a TouchDist by, in place of the frame time: the
// time a frame at the reference 60 fps takes, times the time scale.
// TouchDist is the whole movement since the previous frame, so scaling it by
// the real frame time would turn a drag further the slower the frames come;
// this turns the same drag the same angle at any frame rate, and nothing
// while the time scale is 0.
float LookDragScale(World& world);

class FixedTouchField : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
    CORDON_COMPONENT(FixedTouchField)
public:
    Vector2 TouchDist{0, 0};
    Vector2 Pointerold{0, 0};
    bool Pressed = false;

    void Describe(FieldVisitor& v) override;
    void Update() override;
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData&) override { Pressed = false; }

private:
    int PointerId = 0;
};

}  // namespace cordon::game
