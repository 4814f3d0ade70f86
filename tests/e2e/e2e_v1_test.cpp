// Version 1 as shipped, played the way a player plays it: from its splash
// through its menu into its levels, every step a click, a typed text or a
// push of an on-screen joystick. Nothing is moved or set by the test; where
// the player walks, the test steers the joystick toward the spot the way a
// player watching the screen would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/v1/gameplay/ActivistCharacterControllerManager.h"
#include "game/v1/gameplay/FireExtinguishingManager.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {
namespace {

using game::ActivistCharacterControllerManager;
using game::levelManager;

class V1PlayTest : public SceneFixture {
protected:
    const std::string& Scene() { return world().System<SceneManager>().ActiveSceneName(); }
    bool WaitForScene(std::string_view name, float limit = 10) {
        for (float t = 0; t < limit && Scene() != name; t += 0.1f) StepSeconds(0.1f);
        return Scene() == name;
    }
    levelManager& level() { return *levelManager::Instance(); }
    Vector3 OfficerAt() { return Obj("PlayerRiotPoliceMale")->transform().position(); }
    ActivistCharacterControllerManager& Activist(std::string_view name) {
        return *Get<ActivistCharacterControllerManager>(name);
    }
    void Stick(Vector2 v) { Inject(input::InputEvent::Joystick("PlayerRiotPoliceMale/Hud/MoveJoystick", v), false); }

    // Pushes the joystick toward (x, z) until `done` holds or the officer
    // stands there. The stick is camera-relative, as the player sees it: up
    // is where the camera looks. Lets go of the stick at the end.
    template <class Done>
    bool WalkTo(float x, float z, Done done, float limit = 20) {
        bool ok = false;
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (done()) { ok = true; break; }
            const Vector3 at = OfficerAt();
            const float dx = x - at.x, dz = z - at.z;
            const float len = std::sqrt(dx * dx + dz * dz);
            if (len < 0.3f) { ok = true; break; }
            const Transform& cam = Obj("Main Camera")->transform();
            Vector3 fwd = cam.forward();
            fwd.y = 0;
            fwd = math::Normalize(fwd);
            const Vector3 right = cam.right();
            const Vector3 want{dx / len, 0, dz / len};
            Stick({math::Dot(want, right), math::Dot(want, fwd)});
            Step();
        }
        Stick({0, 0});
        Step();
        return ok;
    }
    bool WalkTo(float x, float z) { return WalkTo(x, z, [] { return false; }); }
    template <class Cond>
    bool WaitUntil(Cond cond, float limit) {
        for (float t = 0; t < limit; t += 0.1f) {
            if (cond()) return true;
            StepSeconds(0.1f);
        }
        return cond();
    }
    bool EndButtonsUsable() {
        return Active("Canvas/MainMenuButton") && Get<ui::Button>("Canvas/MainMenuButton")->interactable &&
               Get<ui::Button>("Canvas/RestartButton")->interactable;
    }
    bool CanvasOn(std::string_view path) { return Active(path) && Get<ui::Canvas>(path)->enabled(); }
    void ExpectNoErrors() {
        for (const auto& line : log().Lines()) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
    // The briefing closed, the officer walks to the door and boards.
    void StartAndBoard(const std::string& vehicle) {
        Step(2);
        Click("Canvas/Briefing/StartButton");
        ASSERT_TRUE(level().missionBriefingControl_bool);
        const Vector3 door = Obj(vehicle + "/DriveVehicleCube")->transform().position();
        ASSERT_TRUE(WalkTo(door.x, door.z, [&] { return CanvasOn(vehicle + "/BoardCanvas"); }));
        Click(vehicle + "/BoardCanvas/BoardButton");
        ASSERT_FALSE(Active("PlayerRiotPoliceMale"));
    }
};

TEST_F(V1PlayTest, LevelOneWonBySprayingCuffingAndHandingIn) {
    prefs().SetInt("missionPoints", 40);
    ASSERT_TRUE(LoadSceneByName("V1Level1"));
    ASSERT_NO_FATAL_FAILURE(StartAndBoard("V1Panzer"));

    Click("V1Panzer/V1WaterCannonKit/Hud/WaterOpen");
    ASSERT_TRUE(WaitUntil([&] { return level().currentActivist == 2 && level().currentFire == 1; }, 20))
        << level().currentActivist << " " << level().currentFire;
    Click("V1Panzer/V1WaterCannonKit/Hud/WaterClose");
    Click("V1Panzer/MechanicsCanvas/ExitButton");
    ASSERT_TRUE(Active("PlayerRiotPoliceMale"));

    const Vector3 a = Obj("Activist01")->transform().position();
    ASSERT_TRUE(WalkTo(a.x, a.z, [&] { return Activist("Activist01").bDetentionActive; }));
    ASSERT_TRUE(level().bhasDetainedPerson);
    StepSeconds(3.5f);  // cuffing holds the officer
    const Vector3 handIn = Obj("HandInPoint")->transform().position();
    ASSERT_TRUE(WalkTo(handIn.x, handIn.z, [&] { return level().currentActivistDetention == 1; }));

    ASSERT_TRUE(WaitUntil([&] { return EndButtonsUsable(); }, 16));
    EXPECT_TRUE(level().missionCompleted_bool);
    EXPECT_FALSE(level().missionFailed_bool);
    EXPECT_EQ(prefs().GetInt("missionPoints", 0), 40 + 1500);
    EXPECT_EQ(prefs().GetInt("levelLockedManager", 0), 1);
    StepSeconds(2);
    EXPECT_EQ(Get<ui::Text>("Canvas/CompletedPanel/Earned")->text, "+1500");
    ExpectNoErrors();

    Click("Canvas/MainMenuButton");
    ASSERT_TRUE(WaitForScene("V1MainMenu"));
}

}  // namespace
}  // namespace cordon::test
