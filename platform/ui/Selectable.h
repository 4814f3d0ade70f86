#pragma once
// Controls the player presses: the shared interactable switch, Button and
// Toggle. A control that is not interactable, or whose component or object
// is off, sends nothing.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/PersistentEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace cordon::ui {

// A control takes the press of a pointer over it (so that a handler on a
// parent does not), and shows it as pressed until the release.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Handle<Image> targetGraphic;  // the picture the control tints

    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

protected:
    void DescribeSelectable(FieldVisitor& v);

private:
    bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
    CORDON_COMPONENT(Button)
public:
    PersistentEvent<> onClick;

    void Describe(FieldVisitor& v) override;

    // A click as a pointer would make it: raises onClick when interactable.
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

class Toggle : public Selectable, public PointerClickHandler {
    CORDON_COMPONENT(Toggle)
public:
    Handle<Image> graphic;  // the check mark: enabled while on
    PersistentEvent<bool> onValueChanged;

    void Describe(FieldVisitor& v) override;
    void Awake() override { UpdateGraphic(); }

    bool isOn() const { return isOn_; }
    // Raises onValueChanged only when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(const PointerEventData&) override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace cordon::ui
