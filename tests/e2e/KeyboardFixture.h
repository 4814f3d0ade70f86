#pragma once
// The first mission as shipped, for play tests that use the keyboard: keys
// held and let go, and the walk to the vehicle's door a player would make.

#include <functional>
#include <optional>
#include <string>

#include "game/autopilot/Autopilot.h"
#include "game/mission/LevelManager.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {

class KeyboardFixture : public SceneFixture {
protected:
    void LoadMission01() {
        prefs().SetInt("SelectedVehicleIndex", 0);
        prefs().SetInt("SelectedLevel", 1);
        ASSERT_TRUE(LoadSceneByName("Mission01"));
        Step(2);
    }
    void Down(const std::string& k) { Inject(input::InputEvent::KeyDown(k)); }
    void Up(const std::string& k) { Inject(input::InputEvent::KeyUp(k)); }

    // Walks with the direction keys that `keyToward` gives, until it gives
    // none or `done` holds (at most `seconds`); the key is let go afterwards.
    // True when `done` held.
    bool WalkByKeys(const std::function<std::optional<std::string>()>& keyToward, const std::function<bool()>& done,
                    float seconds) {
        std::string held;
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            const auto key = keyToward();
            if (!key || key->empty()) break;
            if (*key == held) {
                Step();
                continue;
            }
            if (!held.empty()) Up(held);
            Down(*key);
            held = *key;
        }
        if (!held.empty()) Up(held);
        return done();
    }

    // Walks with the direction keys until the officer touches the door
    // (at most `seconds`); true when he does.
    bool WalkToVehicleDoor(float seconds = 30) {
        WalkByKeys([&] { return game::WalkKeyTowardVehicleDoor(world()); }, [] { return false; }, seconds);
        return game::LevelManager::Instance() && game::LevelManager::Instance()->VehicleDoorContact();
    }
};

}  // namespace cordon::test
