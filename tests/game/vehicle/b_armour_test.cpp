// Armour plates: they move only while their hold flag is set, toward the
// matching end, and land on it exactly; the older rig's pistons, rod and
// barricade follow only while a button is held.

#include <nlohmann/json.hpp>

#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/MissionModule.h"
#include "game/vehicle/ArmorMovement.h"
#include "game/vehicle/GameVehicleModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Tests set hold flags on the button handler, step frames and read the plates' transforms back.
// Expected values are therefore frame counts times the speed per frame. OldArmourTest reuses the
// registration and the handler access but loads a scene of its own.
class ArmourTest : public cordon::test::SceneFixture {
protected:
    // The scenes name their components by type string, so both modules must be registered before
    // LoadSceneText runs.
    ArmourTest() {
        RegisterMissionComponents(ComponentRegistry::Global());
        RegisterGameVehicleComponents(ComponentRegistry::Global());
    }

    // 60 frames a second: 1 degree and 0.01 height units a frame.
    void LoadPlates(Vector3 windowEuler = {0, 30, 0}) {
        // The window may travel between 30 and -20 degrees and the barricade between 1.5 and -0.2.
        // Each range spans zero, so the tests can cover the wrap of the angle and a negative
        // height. The barricade starts at x = 1, z = 2 to show that those two are left alone.
        json scene = {
            {"objects",
             {{{"name", "Buttons"}, {"components", {{{"type", "GamePlayButtonActionHandler"}}}}},
              {{"name", "Window"}, {"transform", {{"rotation", {windowEuler.x, windowEuler.y, windowEuler.z}}}}},
              {{"name", "Barricade"}, {"transform", {{"position", {1, 0, 2}}}}},
              {{"name", "Rig"},
               {"components",
                {{{"type", "TTRCV_ArmorMovement"},
                  {"fields",
                   {{"_windowArmor", "Window"},
                    {"_windowArmorUp", 30},
                    {"_windowArmorDown", -20},
                    {"_windowArmorRotateSpeed", 60},
                    {"_barricadeArmor", "Barricade"},
                    {"_barricadeArmorUp", 1.5},
                    {"_barricadeArmorDown", -0.2},
                    {"_barricadeArmorMovementSpeed", 0.6}}}}}}}}}};
        ASSERT_TRUE(LoadSceneText(scene.dump()));
        // One frame passes with no flag set, so the plates are still in their loaded pose when the
        // test begins.
        Step();
    }

    GamePlayButtonActionHandler& buttons() { return *GamePlayButtonActionHandler::Instance(); }
    // Euler angles read back in the range 0 to 360, so a pitch of -20 appears as 340.
    float Pitch() { return Obj("Window")->transform().localEulerAngles().x; }
    float Height() { return Obj("Barricade")->transform().localPosition().y; }
};

TEST_F(ArmourTest, TheWindowPlateTurnsOnlyWhileHeldAndLandsOnItsEnds) {
    LoadPlates();
    Step(10);
    EXPECT_NEAR(Pitch(), 0, 1e-3f);  // nothing held

    buttons().bWindowArmorUp = true;
    // Ten frames at 1 degree each give 10 degrees.
    Step(10);
    EXPECT_NEAR(Pitch(), 10, 1e-2f);
    buttons().bWindowArmorUp = false;
    Step(10);
    EXPECT_NEAR(Pitch(), 10, 1e-2f);  // stopped half-way

    // With both flags set the plate goes on from 10 to 15, where a lowering plate would be at 5
    // and a cancelled one still at 10.
    buttons().bWindowArmorUp = buttons().bWindowArmorDown = true;
    Step(5);
    EXPECT_NEAR(Pitch(), 15, 1e-2f);  // raise wins
    buttons().bWindowArmorUp = false;
    // Only the lower flag is left. The way from 15 to -20 takes 35 frames and two seconds give
    // 120, so the rest of the time checks that the plate stops at its end.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Pitch(), 340);  // -20, landed exactly, through 0
    const Vector3 e = Obj("Window")->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 30, 1e-2f);  // yaw and roll kept
    EXPECT_NEAR(e.z, 0, 1e-2f);

    buttons().bWindowArmorDown = false;
    buttons().bWindowArmorUp = true;
    StepSeconds(2);
    EXPECT_NEAR(Pitch(), 30, 1e-3f);
    // The flag is still held at the upper end; the extra frames would show any overshoot or
    // jitter.
    Step(30);
    EXPECT_NEAR(Pitch(), 30, 1e-3f);
}

// From 355, which is -5, the upper end at 30 is 35 degrees away through zero but 325 the other
// way. Ten frames in all lead through 356 and 359 to 365, read as 5. Comparing raw angles without
// wrapping would send the plate the long way.
TEST_F(ArmourTest, TheWindowPlateTakesTheShortWayRoundThroughZero) {
    LoadPlates({355, 0, 0});
    buttons().bWindowArmorUp = true;
    Step();
    EXPECT_NEAR(Pitch(), 356, 1e-2f);
    Step(3);
    EXPECT_NEAR(Pitch(), 359, 1e-2f);
    Step(6);
    EXPECT_NEAR(Pitch(), 5, 1e-2f);
}

TEST_F(ArmourTest, TheBarricadePlateRisesAndLowersOnlyWhileHeld) {
    LoadPlates();
    buttons().bBarricadeArmorUp = true;
    // Fifty frames at 0.01 give 0.5.
    Step(50);
    EXPECT_NEAR(Height(), 0.5f, 1e-4f);
    buttons().bBarricadeArmorUp = false;
    Step(20);
    EXPECT_NEAR(Height(), 0.5f, 1e-4f);
    // Raise wins here too: the remaining 1.0 takes 100 of the 180 frames.
    buttons().bBarricadeArmorUp = buttons().bBarricadeArmorDown = true;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Height(), 1.5f);
    buttons().bBarricadeArmorUp = false;
    // The full way down is 1.7 units, about 2.83 seconds at 0.6 a second, so four seconds are
    // enough to reach the end.
    StepSeconds(4);
    EXPECT_FLOAT_EQ(Height(), -0.2f);
    const Vector3 p = Obj("Barricade")->transform().localPosition();
    EXPECT_EQ(p.x, 1);  // only the height moves
    EXPECT_EQ(p.z, 2);
}

// Covers the older component, whose pistons and rod move along with the plates. It needs its own
// scene because the targets are separate objects that the tests move around.
class OldArmourTest : public ArmourTest {
protected:
    void LoadOldRig() {
        auto at = [](const char* name, Vector3 p, Vector3 r = {0, 0, 0}) {
            return json{{"name", name}, {"transform", {{"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}}}};
        };
        // Starting poses are chosen so that each effect shows: the barricade stands off its
        // target, BA2 has a yaw of 45 that must disappear, and the tip is 0.5 above the rod's axis
        // so that forward reach and plain distance differ.
        json scene = {{"objects",
                       {{{"name", "Buttons"}, {"components", {{{"type", "GamePlayButtonActionHandler"}}}}},
                        at("Window", {0, 0, 0}),
                        at("Piston1", {0, 0, 0}),
                        at("OpenTarget", {0, 1, 0}),
                        at("ClosedTarget", {0, -1, 0}),
                        at("Piston2", {0, 0, 0}),
                        at("Barricade", {5, 0, 0}),
                        at("BarricadeTarget", {5, 2, 1}),
                        at("BA1", {0, 0, 0}),
                        at("BA2", {0, 0, 0}, {0, 45, 0}),
                        at("BA3", {0, 0, 0}),
                        at("Rod", {0, 0, 0}),
                        at("Tip", {0, 0.5f, 2}),
                        {{"name", "Rig"},
                         {"components",
                          {{{"type", "TTRCV_Old_ArmorMovement"},
                            {"fields",
                             {{"WindowArmor", "Window"},
                              {"WindowArmorUp", 40},
                              {"WindowArmorDown", -10},
                              {"WindowArmorRotateSpeed", 60},
                              {"WindowArmorPiston1", "Piston1"},
                              {"Piston1OpenTarget", "OpenTarget"},
                              {"Piston1ClosedTarget", "ClosedTarget"},
                              {"Piston1MoveSpeed", 1.2},
                              {"WindowArmorPiston2", "Piston2"},
                              {"WindowArmorPiston2Up", 20},
                              {"WindowArmorPiston2Down", 0},
                              {"Piston2RotateSpeed", 30},
                              {"BarricadeArmor", "Barricade"},
                              {"BarricadeArmorTarget", "BarricadeTarget"},
                              {"BarricadeArmorPiston1", "BA1"},
                              {"BarricadeArmorPiston2", "BA2"},
                              {"BarricaArmorPiston1Up", 30},
                              {"BarricadeArmorPiston1Down", 0},
                              {"BA_Piston1RotateSpeed", 60},
                              {"BarricadeArmorPiston3", "BA3"},
                              {"BarricadeArmorPistonRod", "Rod"},
                              {"PistonRodTipTarget", "Tip"},
                              {"BarricaArmorPiston3Up", -30},
                              {"BarricadeArmorPiston3Down", 0},
                              {"BA_Piston3RotateSpeed", 120},
                              {"rodScaleMultiplier", 2}}}}}}}}}};
        ASSERT_TRUE(LoadSceneText(scene.dump()));
        Step();
    }
    TTRCV_Old_ArmorMovement& rig() { return *Get<TTRCV_Old_ArmorMovement>("Rig"); }
    Transform& T(const char* name) { return Obj(name)->transform(); }
    // Compares whole rotations, so an expected -30 needs no conversion to 330; the result is the
    // angle in degrees between the two, 0 for a match.
    float Angle(const char* name, Vector3 euler) { return math::Angle(T(name).localRotation(), math::Euler(euler)); }
};

TEST_F(OldArmourTest, TheWindowRigTurnsAndSlidesItsPistonsOnlyWhileHeld) {
    LoadOldRig();
    buttons().bWindowArmorUp = true;
    // In half a second the window turns 60 x 0.5 = 30 degrees, the second piston 30 x 0.5 = 15,
    // and the first slides 1.2 x 0.5 = 0.6 towards the open target.
    Step(30);  // half a second
    EXPECT_NEAR(Angle("Window", {30, 0, 0}), 0, 0.3f);
    EXPECT_NEAR(Angle("Piston2", {15, 0, 0}), 0, 0.3f);
    EXPECT_NEAR(T("Piston1").position().y, 0.6f, 1e-3f);

    buttons().bWindowArmorUp = false;
    Step(30);
    EXPECT_NEAR(Angle("Window", {30, 0, 0}), 0, 0.3f);
    EXPECT_NEAR(T("Piston1").position().y, 0.6f, 1e-3f);

    buttons().bWindowArmorUp = true;
    // The window has 10 degrees left and the first piston 0.4 units, a third of a second at most,
    // so both must have stopped at their ends.
    StepSeconds(2);
    EXPECT_NEAR(Angle("Window", {40, 0, 0}), 0, 1e-3f);
    EXPECT_EQ(T("Piston1").position(), Vector3(0, 1, 0));  // lands on the target exactly
}

TEST_F(OldArmourTest, TheBarricadeRigFollowsItsTargetOnlyWhileHeldAndTheRodNeverFolds) {
    LoadOldRig();
    // The tip lies at (0, 0.5, 2) from the rod. Its plain distance would be about 2.06; only the
    // part along the forward axis, 2, counts.
    EXPECT_FLOAT_EQ(rig().rodOriginalLength, 2);  // the tip's reach along the rod's forward axis
    Step(20);
    EXPECT_EQ(T("Barricade").position(), Vector3(5, 0, 0));  // nothing held: it stays off its target
    EXPECT_EQ(T("Rod").localScale().z, 1);

    buttons().bBarricadeArmorUp = true;
    // The first piston turns 60 x 0.25 = 15 degrees, while the third covers 120 x 0.25 = 30 and so
    // just reaches its end at -30.
    Step(15);  // a quarter second
    EXPECT_EQ(T("Barricade").position(), Vector3(5, 2, 1));
    EXPECT_NEAR(Angle("BA1", {15, 0, 0}), 0, 0.3f);
    // The second piston takes the first one's result, whatever its own start.
    EXPECT_NEAR(math::Angle(T("BA2").localRotation(), T("BA1").localRotation()), 0, 1e-3f);
    EXPECT_NEAR(Angle("BA3", {-30, 0, 0}), 0, 1e-3f);
    EXPECT_FLOAT_EQ(T("Rod").localScale().z, 2);  // multiplier 2 at the original length

    // The scale is the forward reach divided by the original length, times the multiplier: 3 / 2 x
    // 2 = 3.
    T("Tip").SetPosition({0, 0, 3});
    Step();
    EXPECT_FLOAT_EQ(T("Rod").localScale().z, 3);
    // The same sum would give -4 and turn the rod inside out; the scale is held at 0.01 instead,
    // and x keeps its value.
    T("Tip").SetPosition({0, 0, -4});  // behind the rod
    Step();
    EXPECT_FLOAT_EQ(T("Rod").localScale().z, 0.01f);
    EXPECT_EQ(T("Rod").localScale().x, 1);

    buttons().bBarricadeArmorUp = false;
    const Quaternion ba1 = T("BA1").localRotation();
    // Both targets move after the release. A rig still following would put the barricade at (9, 9,
    // 9) and scale the rod to 1 / 2 x 2 = 1, so the unchanged values show that it has stopped.
    T("BarricadeTarget").SetPosition({9, 9, 9});
    T("Tip").SetPosition({0, 0, 1});
    Step(10);
    EXPECT_EQ(T("Barricade").position(), Vector3(5, 2, 1));
    EXPECT_EQ(T("Rod").localScale().z, 0.01f);
    EXPECT_EQ(T("BA1").localRotation(), ba1);
}

}  // namespace
}  // namespace cordon::game::test
