#include "game/v1/gameplay/FixedTouchFieldOld.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace cordon::game {

void FixedTouchFieldOld::Describe(FieldVisitor& v) {
    v.Field("TouchDist", TouchDist);
    v.Field("PointerOld", PointerOld);
    v.Field("PointerId", PointerId);
    v.Field("Pressed", Pressed);
}

void FixedTouchFieldOld::OnPointerDown(const ui::PointerEventData& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchFieldOld::Update() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    // The legacy touch list holds only the touches that are down now, in
    // slot order; PointerId indexes that list, not the slots.
    const auto& input = world().System<input::InputSystem>();
    Vector2 position = input.MousePosition();
    int index = 0;
    for (int slot = 0; slot < input.TouchSlotCount() && PointerId >= 0; ++slot) {
        const input::TouchSlot& touch = input.Touch(slot);
        if (!touch.pressed) continue;
        if (index++ == PointerId) {
            position = touch.position;
            break;
        }
    }
    TouchDist = position - PointerOld;
    PointerOld = position;
}

}  // namespace cordon::game
