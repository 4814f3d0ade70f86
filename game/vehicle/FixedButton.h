#pragma once
// An on-screen hold button: Pressed is true from a pointer's press on it to
// the release. The officer's jump button.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::game {

class FixedButton : public Component, public ui::PointerDownHandler, public ui::PointerUpHandler {
    CORDON_COMPONENT(FixedButton)
public:
    bool Pressed = false;

    void Describe(FieldVisitor& v) override { v.Field("Pressed", Pressed); }
    void OnPointerDown(const ui::PointerEventData&) override { Pressed = true; }
    void OnPointerUp(const ui::PointerEventData&) override { Pressed = false; }
};

}  // namespace cordon::game
