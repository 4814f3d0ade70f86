#pragma once
// Canvas: the root of a UI tree. A screen-space canvas covers the screen: its
// rectangle is the screen size divided by the scale factor, which blends the
// width and height ratios to the reference resolution (logarithmically, by
// matchWidthOrHeight: 0 follows the width, 1 the height), or, with the
// Expand match mode, takes the smaller ratio, so that the canvas is at least
// the reference resolution both ways and a layout made for it stays whole on
// any screen shape (Shrink takes the larger one). Its object's world
// pose is then kept so that every UI element's world position is in screen
// pixels. A world-space canvas is laid out in its own units and moves and
// turns with its transform; it is drawn, but not hit by screen pointers.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cordon::ui {

// The engine's numbering; stored in scene data.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas final : public Component {
    CORDON_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // among root canvases: higher draws on top

    void Describe(FieldVisitor& v) override;
    // Its children are placed in its rectangle: a canvas object without a
    // RectTransform gets one.
    void Awake() override;

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // No canvas on any parent object.
    bool IsRootCanvas() const;
    Canvas* rootCanvas();
    // Pixels per canvas unit at that screen size (1 for world space).
    float ScaleFactor(Vector2 screenSize) const;
    // This canvas and every canvas above it enabled, on an active object.
    bool IsShown() const;
};

}  // namespace cordon::ui
