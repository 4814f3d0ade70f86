// Every control a shipped scene shows can be pressed with the mouse: a
// pointer at its centre reaches it, not a look area, a panel or another
// button laid over it. A control that nothing can press is a layout fault
// whichever input the player uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mission/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "tests/e2e/KeyboardFixture.h"

namespace cordon::test {
namespace {

class PointerReachTest : public KeyboardFixture {
protected:
    // The controls that are shown and interactable but that a pointer at their centre misses.
    std::vector<std::string> Unreachable() {
        std::vector<std::string> out;
        auto& ui = world().System<ui::UiSystem>();
        for (ui::Selectable* s : world().FindObjectsOfType<ui::Selectable>()) {
            if (!s->IsInteractable()) continue;
            GameObject& o = s->gameObject();
            ui::Canvas* canvas = o.GetComponentInParent<ui::Canvas>();
            auto* rect = o.GetComponent<ui::RectTransform>();
            if (!canvas || !canvas->IsShown() || !canvas->IsScreenSpace() || !rect) continue;
            const ui::Rect r = rect->ScreenRect();
            const Vector2 screen = ui.ScreenSize();
            const Vector2 c = r.center();
            if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;  // parked off screen
            ui::Graphic* hit = ui.Raycast(c);
            bool under = false;
            for (const Transform* t = hit ? &hit->transform() : nullptr; t && !under; t = t->parent())
                under = &t->gameObject() == &o;
            if (!under) out.push_back(o.Path() + " (covered by " + (hit ? hit->gameObject().Path() : "nothing") + ")");
        }
        return out;
    }
};

TEST_F(PointerReachTest, MenuScenes) {
    for (const char* scene : {"MainMenu", "Garage", "LevelMap", "V1MainMenu"}) {
        ASSERT_TRUE(LoadSceneByName(scene));
        StepSeconds(1.0f);
        for (const auto& path : Unreachable()) ADD_FAILURE() << scene << ": " << path;
    }
}

TEST_F(PointerReachTest, MissionOnFootAndInTheVehicle) {
    LoadMission01();
    for (const auto& path : Unreachable()) ADD_FAILURE() << "briefing: " << path;
    PressKey("Return");
    for (const auto& path : Unreachable()) ADD_FAILURE() << "on foot: " << path;
    ASSERT_TRUE(WalkToVehicleDoor());
    for (const auto& path : Unreachable()) ADD_FAILURE() << "at the door: " << path;
    PressKey("E");
    ASSERT_TRUE(game::LevelManager::Instance()->EnterVehicle());
    for (const auto& path : Unreachable()) ADD_FAILURE() << "in the vehicle: " << path;
    PressKey("Escape");
    for (const auto& path : Unreachable()) ADD_FAILURE() << "paused: " << path;
}

}  // namespace
}  // namespace cordon::test
