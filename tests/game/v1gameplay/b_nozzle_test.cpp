// Version-1 nozzle aiming: per-frame steps from hold buttons and the
// joystick within the barrel's pitch limits, the saved sensitivity, and the
// camera-following turret.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/rcvTomaNozzleMovement.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Builds small JSON scenes around the nozzle components, feeds them buttons, joystick and slider
// values, and checks the angles after a known number of frames. Load wires a base, a child barrel,
// a stick and a slider to one rcvTomaNozzleMovement, then runs a frame so that tests begin after
// start-up. Input set on the component or stick stays held until changed, so each later Step
// applies it again. Yaw is read from the base and pitch from the barrel, both as 0 to 360 angles.
// The last test builds its own scene for NozzleMovementV2.
class NozzleTest : public V1PanelFixture {
protected:
    // Speed 10 degrees per frame from the slider unless a sensitivity is saved.
    rcvTomaNozzleMovement* Load(float barrelX, float sliderValue = 10) {
        // The slider's range of 1 to 20 bounds the speeds a test can reach, and its onValueChanged
        // entry calls the Nozzle object by name, so a SetValue in a test reaches the component the
        // way the UI would.
        json scene = {
            {"objects",
             {{{"name", "Base"}, {"children", {{{"name", "Barrel"}, {"transform", {{"rotation", {barrelX, 0, 0}}}}}}}},
              {{"name", "Stick"}, {"components", {{{"type", "Joystick"}}}}},
              {{"name", "Slider"},
               {"components",
                {{{"type", "Slider"},
                  {"fields",
                   {{"minValue", 1},
                    {"maxValue", 20},
                    {"value", sliderValue},
                    {"onValueChanged",
                     {{{"target", "Nozzle"},
                       {"component", "rcvTomaNozzleMovement"},
                       {"method", "nozzleSensitivityControlFunction"}}}}}}}}}},
              {{"name", "Nozzle"},
               {"components",
                {{{"type", "rcvTomaNozzleMovement"},
                  {"fields",
                   {{"rcv_TomaMainNozzle", "Base"},
                    {"rcv_TomaMainNozzle2", "Base/Barrel"},
                    {"rcv_Toma_NozzleJoystick", "Stick"},
                    {"nozzleControlSensitivity_Slider", "Slider"}}}}}}}}}};
        EXPECT_TRUE(LoadSceneText(scene.dump()));
        Step();
        return Get<rcvTomaNozzleMovement>("Nozzle");
    }
    // Euler angles wrap, so a step of -10 from 0 reads as 350.
    float Yaw() { return Obj("Base")->transform().localEulerAngles().z; }
    float Pitch() { return Obj("Base/Barrel")->transform().localEulerAngles().x; }
    void Stick(float h, float v) { Get<ui::Joystick>("Stick")->SetInput({h, v}); }
};

// A push counts when neither axis is 0 and one of them is beyond 0.5. The step is then the full 10
// degrees however far the stick goes: 0.51 and 0.9 both give 10.
TEST_F(NozzleTest, JoystickNeedsBothAxesAndMoreThanHalf) {
    struct Case {
        float h, v, yaw;
    };
    // In the first row the held right button would give 10 if it were read, so a yaw of 0 shows
    // that even a push along one axis shuts the buttons out.
    for (const Case& c :
         {Case{1, 0, 0}, Case{0.9f, 0.1f, 10}, Case{-0.9f, 0.1f, 350}, Case{0.5f, 0.1f, 0}, Case{0.51f, 0.1f, 10}}) {
        auto* n = Load(0);
        n->Rightclicked();  // not read while the joystick is pushed
        Stick(c.h, c.v);
        Step();
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3) << c.h << "," << c.v;
        EXPECT_NEAR(Pitch(), 0, 1e-3);
    }
}

// Raising lowers the X angle: 75 is above 70, so one step gives 65, and 65 then blocks the next.
// The message comes from the push itself, not from the movement.
TEST_F(NozzleTest, JoystickPitchLogsWhileRaising) {
    Load(75);
    Stick(0.1f, 0.9f);
    Step();
    EXPECT_NEAR(Pitch(), 65, 1e-3);
    EXPECT_EQ(log().Count("çalışıyor"), 1u);
    Step();  // below 70 the barrel stops, the log goes on
    EXPECT_NEAR(Pitch(), 65, 1e-3);
    EXPECT_EQ(log().Count("çalışıyor"), 2u);
}

// The limit is tested before the step and not after it, so a step may carry the barrel past it: 75
// goes to 65, while exactly 70 stays. Lowering stops at 20 in the same strict way, and 340 counts
// as below it. With both buttons held, 75 takes the raising step and 65 takes neither.
TEST_F(NozzleTest, ButtonPitchLimits) {
    struct Case {
        float start;
        bool up, down;
        float after;
    };
    for (const Case& c :
         {Case{70, true, false, 70}, Case{75, true, false, 65}, Case{65, true, true, 65}, Case{20, false, true, 20},
          Case{10, false, true, 20}, Case{340, false, true, 350}, Case{75, true, true, 65}}) {
        auto* n = Load(c.start);
        if (c.up) n->UpClicked();
        if (c.down) n->DownClicked();
        Step();
        EXPECT_NEAR(Pitch(), c.after, 1e-3) << c.start << " up " << c.up << " down " << c.down;
    }
}

// Both buttons stay held for two frames and give +20, not 0. Pressing one does not clear the
// other, so releasing right lets the held left take over and turn back by 10.
TEST_F(NozzleTest, RightWinsOverLeftAndReleaseStops) {
    auto* n = Load(0);
    n->Rightclicked();
    n->Leftclicked();
    Step(2);
    EXPECT_NEAR(Yaw(), 20, 1e-3);
    n->RightnoClicked();
    Step();
    EXPECT_NEAR(Yaw(), 10, 1e-3);
    n->LeftnoClicked();
    Step();
    EXPECT_NEAR(Yaw(), 10, 1e-3);
}

TEST_F(NozzleTest, SensitivityIsSavedAndRestored) {
    auto* n = Load(0, 10);
    EXPECT_EQ(n->rcv_Toma_NozzleJoystick_RotationSpeed, 10);
    EXPECT_TRUE(log().Contains("Nozul Hassasiyeti: 10"));

    Get<ui::Slider>("Slider")->SetValue(4.5f);  // as a drag would
    EXPECT_EQ(n->rcv_Toma_NozzleJoystick_RotationSpeed, 4.5f);
    EXPECT_EQ(prefs().GetFloat("nozzleSensitivity"), 4.5f);
    EXPECT_TRUE(log().Contains("Nozul Hassasiyeti: 4.5"));

    // The scene again says 10, but the saved 4.5 wins and is written back to the slider too. The
    // pointer is fetched anew because loading replaces the objects.
    n = Load(0, 10);
    EXPECT_EQ(Get<ui::Slider>("Slider")->value(), 4.5f);
    EXPECT_EQ(n->rcv_Toma_NozzleJoystick_RotationSpeed, 4.5f);

    prefs().SetFloat("nozzleSensitivity", 0);  // 0 is never restored
    n = Load(0, 12);
    EXPECT_EQ(n->rcv_Toma_NozzleJoystick_RotationSpeed, 12);

    prefs().SetFloat("nozzleSensitivity", 50);  // the slider clamps it
    n = Load(0, 12);
    EXPECT_EQ(n->rcv_Toma_NozzleJoystick_RotationSpeed, 20);
    // The message carries the saved 50, although the speed in use is the slider's clamped 20.
    EXPECT_TRUE(log().Contains("Nozul Hassasiyeti: 50"));
}

TEST_F(NozzleTest, TurretFollowsTheCameraAndTheBarrelTheSlider) {
    json scene = {
        {"objects",
         {{{"name", "Cam"}, {"transform", {{"position", {0, 5, 0}}}}},
          {{"name", "Turret"}, {"transform", {{"position", {10, 0, 0}}}}, {"children", {{{"name", "Barrel"}}}}},
          {{"name", "Slider"},
           {"components", {{{"type", "Slider"}, {"fields", {{"minValue", -30}, {"maxValue", 30}, {"value", -10}}}}}}},
          {{"name", "Aim"},
           {"components",
            {{{"type", "NozzleMovementV2"},
              {"fields",
               {{"mainCam", "Cam"},
                {"mainNozzle", "Turret"},
                {"mainNozzleX", "Turret/Barrel"},
                {"mainNozzleXMovementSlider", "Slider"}}}}}}}}}};
    ASSERT_TRUE(LoadSceneText(scene.dump()));
    // Waiting 5 seconds pins down the final heading and leaves open how quickly the turret reaches
    // it.
    StepSeconds(5);
    // Looking from the camera to the turret, height dropped: along +X.
    const Vector3 fwd = Obj("Turret")->transform().forward();
    EXPECT_NEAR(fwd.x, 1, 1e-3);
    EXPECT_NEAR(fwd.y, 0, 1e-3);
    // The slider value is the barrel's pitch in degrees: -10 reads as 350.
    EXPECT_NEAR(Obj("Turret/Barrel")->transform().eulerAngles().x, 350, 1e-2);
}

}  // namespace
}  // namespace cordon::game::test
