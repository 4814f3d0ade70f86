// The version-1 officer's input feed and the older drag field.

#include <nlohmann/json.hpp>

#include "game/v1/gameplay/FixedTouchFieldOld.h"
#include "game/v1/gameplay/ThirdPersonInput.h"
#include "game/vehicle/FixedButton.h"
#include "game/vehicle/FixedTouchField.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Joystick.h"
#include "tests/game/v1gameplay/b_V1PanelFixture.h"

namespace cordon::game::test {
namespace {

using json = nlohmann::json;

// Checks how ThirdPersonInput passes a joystick, a jump button and a look area on to the officer's
// control and to the camera rig, and how a movement lock cuts that off. Load places the sources,
// the rig and the officer in one scene, and Drag supplies look input and runs the frame that
// carries the other inputs as well. A second fixture tests FixedTouchFieldOld alone, feeding it
// touches and mouse moves and reading the distance per frame.
class OfficerInputTest : public V1PanelFixture {
protected:
    // Returns void because ASSERT_TRUE needs it. A failed load leaves this helper, not the calling
    // test.
    void Load() {
        json scene = {{"objects",
                       {{{"name", "Look"}, {"components", {{{"type", "FixedTouchField"}}}}},
                        {{"name", "Stick"}, {"components", {{{"type", "Joystick"}}}}},
                        {{"name", "Jump"}, {"components", {{{"type", "FixedButton"}}}}},
                        {{"name", "Rig"}, {"components", {{{"type", "FreeLookCamera"}}}}},
                        {{"name", "Officer"},
                         {"components",
                          {{{"type", "ThirdPersonUserControl"}},
                           {{"type", "ThirdPersonInput"},
                            {"fields",
                             {{"thirdPersonUserControl", "Officer"},
                              {"LeftJoystick", "Stick"},
                              {"JumpButton", "Jump"},
                              {"TouchField", "Look"},
                              {"cineCam", "Rig"},
                              {"sensitivityX", 0.5},
                              {"sensitivityY", 0.01}}}}}}}}}};
        ASSERT_TRUE(LoadSceneText(scene.dump()));
        Step();
    }
    ThirdPersonUserControl* Control() { return Get<ThirdPersonUserControl>("Officer"); }
    FreeLookCamera* Rig() { return Get<FreeLookCamera>("Rig"); }
    // A mouse drag over the look area of `d` pixels in the next frame.
    void Drag(Vector2 d) {
        // Id -1 is the mouse here. The press sets the point that the move is measured from, so the
        // frame's drag is exactly d. Inject runs that frame itself, which is why callers check
        // results without a Step.
        Get<FixedTouchField>("Look")->OnPointerDown({.pointerId = -1, .position = {100, 100}});
        Inject(input::InputEvent::PointerMove(-1, Vector2{100, 100} + d));
    }
};

TEST_F(OfficerInputTest, FeedsJoystickJumpAndLook) {
    Load();
    Get<ui::Joystick>("Stick")->SetInput({0.3f, -0.6f});
    Get<FixedButton>("Jump")->Pressed = true;
    const float x0 = Rig()->m_XAxis.Value, y0 = Rig()->m_YAxis.Value;
    Drag({10, 5});
    EXPECT_FLOAT_EQ(Control()->Hinput, 0.3f);
    EXPECT_FLOAT_EQ(Control()->Vinput, -0.6f);
    EXPECT_TRUE(Control()->m_Jump);
    // Scaled by a 60 fps frame, whatever the frame time.
    EXPECT_NEAR(Rig()->m_XAxis.Value - x0, 10 * 200 * 0.5f / 60, 1e-3);
    EXPECT_NEAR(Rig()->m_YAxis.Value - y0, 5 * 0.01f / 60, 1e-6);  // no factor, no sign change
    Step(3);                                                       // holding asks for a jump every frame
    EXPECT_TRUE(Control()->m_Jump);
    // Clearing the request as a consumer would shows that the held button raises it again a frame
    // later.
    Control()->m_Jump = false;
    Step();
    EXPECT_TRUE(Control()->m_Jump);
}

TEST_F(OfficerInputTest, LockedMovementZeroesTheFeedAndResetsTheJoystick) {
    Load();
    Control()->canMove = false;
    Get<FixedButton>("Jump")->Pressed = true;
    const float x0 = Rig()->m_XAxis.Value;
    // The stick is pushed anew in each round because the locked feed puts it back to 0. Repeating
    // this shows that the reset goes on for as long as the lock lasts.
    for (int i = 0; i < 3; ++i) {
        Get<ui::Joystick>("Stick")->SetInput({1, 0});
        Drag({10, 5});
        EXPECT_EQ(Get<ui::Joystick>("Stick")->Horizontal(), 0);
        EXPECT_EQ(Control()->Hinput, 0);
        EXPECT_FALSE(Control()->m_Jump);
        EXPECT_EQ(Rig()->m_XAxis.Value, x0);
    }
}

class TouchFieldOldTest : public V1PanelFixture {};

TEST_F(TouchFieldOldTest, FollowsTheHeldTouchOrElseTheMouse) {
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Field", "components": [{"type": "FixedTouchFieldOld"}]}]})"));
    auto* f = Get<FixedTouchFieldOld>("Field");
    Step();
    EXPECT_EQ(f->TouchDist, (Vector2{0, 0}));

    // Touch slots 3 and 5 are down: index 1 of the list is slot 5.
    Inject(input::InputEvent::PointerDown(3, {10, 10}), false);
    Inject(input::InputEvent::PointerDown(5, {50, 50}));
    // The id is an index into the list of touches, not a slot number. Slot 5 is at (50, 50) and
    // the press at (40, 45), hence a distance of (10, 5).
    f->OnPointerDown({.pointerId = 1, .position = {40, 45}});
    Step();
    EXPECT_EQ(f->TouchDist, (Vector2{10, 5}));

    // An id past the touch count follows the mouse.
    Inject(input::InputEvent::PointerMove(-1, {300, 200}));
    // Only two touches are down, so 7 is out of range and the mouse at (300, 200) is used.
    f->OnPointerDown({.pointerId = 7, .position = {290, 190}});
    Step();
    EXPECT_EQ(f->TouchDist, (Vector2{10, 10}));
    // The current position becomes the base for the next frame, so TouchDist is movement per frame
    // and not since the press.
    EXPECT_EQ(f->PointerOld, (Vector2{300, 200}));

    // An empty event is enough: the release does not depend on which pointer it names.
    f->OnPointerUp({});
    Step();
    EXPECT_EQ(f->TouchDist, (Vector2{0, 0}));
}

}  // namespace
}  // namespace cordon::game::test
