#pragma once
// Small helpers shared by the version-1 vehicle panels (water tank, sirens,
// lamps): showing and hiding scene objects and buttons, button icons, and the
// whole-number texts of the panels. A missing reference is reported once, when
// the component starts (see RequireRefs); the helpers themselves skip it, so
// a broken scene shows a clear error instead of failing every frame.

#include <string>
#include <string_view>
#include <vector>

#include "game/SceneHelpers.h"  // SetShown, Play
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/RequiredFields.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace cordon::game::v1panel {

inline void SetInteractable(const Handle<ui::Button>& button, bool on) {
    if (ui::Button* b = button.Get()) b->interactable = on;
}

// The picture a button shows: its target graphic, else the image on its object.
inline ui::Image* ButtonImage(ui::Selectable& button) {
    if (ui::Image* img = button.targetGraphic.Get()) return img;
    return button.GetComponent<ui::Image>();
}

// Icon arrays have two entries; an index past the end leaves the sprite as is.
inline void SetButtonIcon(const Handle<ui::Button>& button, const std::vector<AssetRef>& icons, size_t index) {
    ui::Button* b = button.Get();
    if (!b || index >= icons.size()) return;
    if (ui::Image* img = ButtonImage(*b)) img->sprite = icons[index];
}

// A level as the panels print it: rounded half to even, no decimals.
inline std::string WholeNumber(float value) {
    return text::FormatFloat(static_cast<float>(math::RoundHalfEven(value)));
}

}  // namespace cordon::game::v1panel
