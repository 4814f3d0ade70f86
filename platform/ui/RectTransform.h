#pragma once
// RectTransform: a UI element's rectangle, placed by anchors in its parent's
// rectangle. The object's Transform stays the one source of its pose: a layout
// pass writes the local position from the anchors, and when code has moved
// the transform since the last pass (a tween flying an icon across the
// screen), the pass reads anchoredPosition back from it instead.
//
// Layout passes run at every frame's start and after the late update (see
// UiSystem), and for this element and its parents on every rectangle query, so
// a query always sees the current anchors and screen size. A pass walks only
// the branches of the scene that hold an element that has been awake.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace cordon::ui {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Edges included, so that a rectangle's corner pixel hits it.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
    CORDON_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot relative to the anchors' reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span
    Vector2 pivot{0.5f, 0.5f};

    // Raised by a layout pass when the size differs from the previous pass's
    // (not on the first one), with the new size.
    Event<Vector2> onSizeChanged;

    void Describe(FieldVisitor& v) override;
    // Placed at once, so that code reading the transform of a new element sees
    // its place; the size notices count from the first pass after this one,
    // so that fields set just after creation raise nothing.
    void Awake() override;

    // Size in the element's own units, from the anchors and the parents'.
    Vector2 Size() const;
    // The rectangle around the pivot, in the element's own units.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> WorldCorners();
    // The bounding box of the world corners in screen pixels (screen-space
    // canvases); for world-space canvases the box in world X and Y.
    Rect ScreenRect();

    // The rectangle of the parent object, or nullptr when it has none.
    RectTransform* ParentRect() const;
    // The canvas this element is drawn by (nearest one on it or above it).
    Canvas* canvas() const;

    // Places this element (not its parents): see above.
    void ApplyLayout();
    // Places the parents from the root down, then this element.
    void ApplyLayoutChain();

private:
    Canvas* DrivingCanvas() const;  // a root screen-space canvas on this object
    Vector2 AnchorOffset(const RectTransform* parent) const;

    bool placed_ = false;
    Vector2 lastLocal_{0, 0};
    bool sized_ = false;
    Vector2 lastSize_{0, 0};
};

}  // namespace cordon::ui
