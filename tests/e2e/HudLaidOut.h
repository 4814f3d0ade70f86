#pragma once
// The HUD layout rules at the screens players have, for play tests that
// reach a HUD state by input: each shown press target is what a pointer at
// its centre reaches, the look areas lie under the buttons, and, while the
// officer walks or drives, nothing but one-line texts covers the middle of
// the view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/look/HudAudit.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cordon::test {

inline constexpr Vector2 kPlayerScreens[] = {{1280, 720}, {1024, 768}, {2560, 1080}};

// Each rule broken at each screen is a failure told with `where`; `inPlay`
// adds the central view; each of `shown` must be on the screen. The UI is
// left at the first screen.
inline void ExpectLaidOut(World& world, const std::string& where, bool inPlay,
                          const std::vector<std::string>& shown = {}) {
    auto& ui = world.System<ui::UiSystem>();
    for (const Vector2 screen : kPlayerScreens) {
        ui.SetScreenSize(screen);
        const std::string at = where + ", " + std::to_string(static_cast<int>(screen.x)) + " x " +
                               std::to_string(static_cast<int>(screen.y)) + ": ";
        for (const auto& fault : look::CoveredPressTargets(world)) ADD_FAILURE() << at << fault;
        if (inPlay)
            for (const auto& fault : look::CentralViewIntrusions(world)) ADD_FAILURE() << at << fault;
        for (const auto& path : shown)
            if (const std::string why = look::ShownOnScreen(world, path); !why.empty()) ADD_FAILURE() << at << why;
    }
    ui.SetScreenSize(kPlayerScreens[0]);
}

}  // namespace cordon::test
