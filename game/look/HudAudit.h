#pragma once
// Whether a HUD, as it is laid out on the current screen, can be played:
// every press target a player sees is the one a pointer at its centre
// reaches, the transparent look and drag areas lie under every press target,
// and nothing but a crosshair and one-line texts covers the middle of the
// view. Run on a live world in any state (on foot, driving, a panel up); the
// screen size is the UI's own (UiSystem::SetScreenSize).

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace cordon::look {

// The part of the screen the player watches while walking or driving: from
// 30 % to 70 % of the width and from 25 % to 65 % of the height.
ui::Rect CentralView(Vector2 screen);

// Press targets shown on screen that a pointer at their centre misses (a
// graphic of another object is hit there, the centre is off the screen or
// under a shown banner advert), and look areas drawn over a press target
// they overlap. Each fault as
// "<object path>: <what covers it>".
std::vector<std::string> CoveredPressTargets(World& world);

// Shown press targets (other than transparent look areas) and visible
// graphics that reach into the central view, besides crosshairs (objects
// named "Crosshair...") and texts of one line.
std::vector<std::string> CentralViewIntrusions(World& world);

// Empty when the object at `path` is active on a shown screen-space canvas
// with its rectangle at least half on the screen; else why not.
std::string ShownOnScreen(World& world, const std::string& path);

}  // namespace cordon::look
