/*
 * Turns a held pointer into per-frame movement: OnPointerDown records the pointer and its start,
 * and Update takes the difference between readings until release.
 */
#include "game/vehicle/FixedTouchField.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace cordon::game {

float LookDragScale(World& world) {
    constexpr float kReferenceFrameTime = 1.0f / 60.0f;
    return kReferenceFrameTime * world.time().timeScale();
}

void FixedTouchField::Describe(FieldVisitor& v) {
    v.Field("TouchDist", TouchDist);
    v.Field("Pointerold", Pointerold);
    v.Field("Pressed", Pressed);
}

void FixedTouchField::OnPointerDown(const ui::PointerEventData& e) {
    Pressed = true;
    PointerId = e.pointerId;
    // Starting from the press position keeps the first difference from spanning the gap since the
    // last drag.
    Pointerold = e.position;
}

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    const auto& input = world().System<input::InputSystem>();
    Vector2 reading;
    if (input.HasTouchscreen() && PointerId >= 0 && PointerId < input.TouchSlotCount()) {
        reading = input.Touch(PointerId).position;
    } else if (input.HasMouse()) {
        reading = input.MousePosition();
    } else {
        TouchDist = {0, 0};  // no reading: no movement this frame (a stale one would keep turning)
        return;
    }
    TouchDist = reading - Pointerold;
    // Stored after the subtraction: x going 100, 112, 115 reports 12, then 3.
    Pointerold = reading;
}

}  // namespace cordon::game
