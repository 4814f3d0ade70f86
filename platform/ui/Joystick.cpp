#include "platform/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"

namespace cordon::ui {

void Joystick::Describe(FieldVisitor& v) {
    static const EnumNames kAxes{{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}};
    v.Field("handleRange", handleRange);
    v.Field("deadZone", deadZone);
    v.Enum("axisOptions", axisOptions, kAxes);
    v.Field("background", background);
    v.Field("handle", handle);
}

RectTransform* Joystick::Background() const {
    if (RectTransform* b = background.Get()) return b;
    return GetComponent<RectTransform>();
}

void Joystick::SetInput(Vector2 d) {
    if (axisOptions == AxisOptions::Horizontal) d.y = 0;
    if (axisOptions == AxisOptions::Vertical) d.x = 0;
    const float length = glm::length(d);
    if (!(length > deadZone))
        d = {0, 0};  // NaN lands here too
    else if (length > 1)
        d /= length;
    input_ = d;
    MoveHandle();
}

Vector2 Joystick::PointFor(Vector2 deflection) const {
    RectTransform* bg = Background();
    if (!bg) return {0, 0};
    // Beyond length 1 the knob stops at the rim: hold it there, not outside.
    if (const float length = glm::length(deflection); length > 1) deflection /= length;
    const Rect r = bg->ScreenRect();
    return r.center() + deflection * r.size() * 0.5f;
}

void Joystick::ResetInput() {
    input_ = {0, 0};
    MoveHandle();
}

void Joystick::OnDrag(const PointerEventData& e) {
    RectTransform* bg = Background();
    if (!bg) return;
    const Rect r = bg->ScreenRect();
    const Vector2 half = r.size() * 0.5f;
    // A background without area would make the division below meaningless.
    if (half.x <= 0 || half.y <= 0) return;
    SetInput((e.position - r.center()) / half);
}

void Joystick::MoveHandle() {
    RectTransform* h = handle.Get();
    RectTransform* bg = Background();
    if (!h || !bg) return;
    h->anchoredPosition = input_ * (bg->Size() * 0.5f) * handleRange;
}

}  // namespace cordon::ui
