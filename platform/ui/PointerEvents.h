#pragma once
// Pointer events as the UI system delivers them. A component receives an
// event kind by deriving from its handler interface; the UI system sends each
// event to the first object, from the hit object up through its parents, that
// has a handler for that kind, and there to every such component in component
// order. Game widgets (hold buttons, touch look areas) derive from these too.

#include "platform/core/Math.h"

namespace cordon::ui {

// The engine's numbering; stored in scene data.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
};

struct PointerEventData {
    int pointerId = 0;            // touch slot index, or -1 for the mouse
    Vector2 position{0, 0};       // screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 delta{0, 0};          // movement since the previous event of this pointer
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData&) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
    // False for a control that follows the pointer from its first movement
    // (a joystick): its drags start without waiting for the drag threshold.
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace cordon::ui
