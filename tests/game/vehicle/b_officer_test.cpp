// The officer on foot: camera-relative movement from the joystick, the
// movement lock, the jump button's hold, the look area's drag, footsteps.

#include <cmath>

#include "game/vehicle/FootstepSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "tests/game/vehicle/b_OfficerFixture.h"

namespace cordon::game::test {
namespace {

using input::InputEvent;

class OfficerTest : public OfficerFixture {};

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-4f) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-4f) << "z";
}

TEST_F(OfficerTest, JoystickMovesRelativeToTheCamerasGroundHeading) {
    struct Case {
        const char* what;
        Vector3 cameraRotation;
        Vector2 stick;
        Vector3 move;
    };
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"facing +z, up", {0, 0, 0}, {0, 1}, {0, 0, 1}},
        {"facing +z, right", {0, 0, 0}, {1, 0}, {1, 0, 0}},
        {"facing +x, up", {0, 90, 0}, {0, 1}, {1, 0, 0}},
        {"facing +x, right", {0, 90, 0}, {1, 0}, {0, 0, -1}},
        // Pitched down: the forward is flattened and normalised, so the
        // speed does not fall with the camera's tilt.
        {"pitched 40 down, half up", {40, 0, 0}, {0, 0.5f}, {0, 0, 0.5f}},
        {"yaw 45, diagonal", {0, 45, 0}, {r, r}, {1, 0, 0}},
        // Straight down: no ground heading; the right vector still moves him.
        {"looking down, up", {90, 0, 0}, {0, 1}, {0, 0, 0}},
        {"looking down, right", {90, 0, 0}, {1, 0}, {1, 0, 0}},
    };
    ASSERT_TRUE(LoadOfficerMission());
    ASSERT_TRUE(control().HasCamera());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj("Main Camera")->transform().SetRotation(math::Euler(c.cameraRotation));
        Tilt(c.stick);
        Step(3);
        EXPECT_FLOAT_EQ(control().Hinput, c.stick.x);
        EXPECT_FLOAT_EQ(control().Vinput, c.stick.y);
        ExpectNear(control().MoveVector(), c.move);
    }
}

TEST_F(OfficerTest, WithoutAMainCameraTheWarningIsLoggedOnceAndTheWorldAxesAreUsed) {
    ASSERT_TRUE(LoadOfficerMission({.camera = false}));
    EXPECT_EQ(log().Count("Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                          "for camera-relative controls."),
              1u);
    EXPECT_TRUE(log().Contains("PlayerCharacter"));
    Tilt({0.6f, 0.8f});
    Step(3);
    ExpectNear(control().MoveVector(), {0.6f, 0, 0.8f});
    Step(10);
    EXPECT_EQ(log().Count("no main camera found"), 1u);
}

TEST_F(OfficerTest, TheCharacterWalksWhereTheJoystickPoints) {
    ASSERT_TRUE(LoadOfficerMission());
    Obj("Main Camera")->transform().SetRotation(math::Euler(0, 90, 0));
    Tilt({0, 1});
    StepSeconds(1);
    // He turns toward the move while walking, so he ends up facing +x.
    const Transform& t = Obj("PlayerCharacter")->transform();
    EXPECT_GT(t.position().x, 1);
    EXPECT_GT(t.forward().x, 0.95f);
}

TEST_F(OfficerTest, ClosedMovementLockStopsHimCentresTheJoystickAndFreezesTheLook) {
    ASSERT_TRUE(LoadOfficerMission());
    Tilt({1, 0});
    Step(3);
    ASSERT_GT(control().MoveVector().x, 0.9f);

    control().canMove = false;
    const Vector2 look = Centre("Canvas/HUD/TouchField");
    PointerDown(0, look);
    const float heading = rig().m_XAxis.Value;
    for (int i = 1; i <= 5; ++i) {
        Inject(InputEvent::PointerMove(0, look + Vector2{20.0f * static_cast<float>(i), 0}));
        EXPECT_EQ(field().TouchDist.x, 20);  // the field still measures the drag
        Tilt({1, 0});                        // a finger still holds the stick: it snaps back every frame
        EXPECT_EQ(joystick().Horizontal(), 0);
    }
    EXPECT_EQ(rig().m_XAxis.Value, heading);  // but nothing turns the camera
    EXPECT_EQ(control().Hinput, 0);
    Step(30);  // what momentum he had is spent
    const Vector3 held = Obj("PlayerCharacter")->transform().position();
    Step(30);
    EXPECT_LT(math::Distance(Obj("PlayerCharacter")->transform().position(), held), 1e-3f);

    // Opened again: the next frame's joystick value moves him.
    control().canMove = true;
    Tilt({0, 1});
    Step(3);
    ExpectNear(control().MoveVector(), {0, 0, 1});
}

TEST_F(OfficerTest, HoldingJumpRequestsAJumpAtEveryPhysicsStepAndAShortTapIsLost) {
    ASSERT_TRUE(LoadOfficerMission());
    const Vector2 button = Centre("Canvas/HUD/PlayerCharacterControl/JumpButton");
    PointerDown(1, button);
    EXPECT_TRUE(jump().Pressed);
    for (int i = 0; i < 6; ++i) {
        Step();
        EXPECT_TRUE(control().JumpHandedOn()) << "frame " << i;
    }
    PointerUp(1, button);
    EXPECT_FALSE(jump().Pressed);
    Step(2);
    EXPECT_FALSE(control().JumpHandedOn());

    // A tap with no physics step between press and release (time stands
    // still): the released state is copied over the request before any step.
    world().time().SetTimeScale(0);
    PointerDown(1, button);
    EXPECT_TRUE(control().m_Jump);
    PointerUp(1, button);
    EXPECT_FALSE(control().m_Jump);
    world().time().SetTimeScale(1);
    Step(3);
    EXPECT_FALSE(control().JumpHandedOn());
}

TEST_F(OfficerTest, TheJumpKeyRequestsOneJumpForTheNextPhysicsStep) {
    ASSERT_TRUE(LoadOfficerMission());
    Get<ThirdPersonInputV2>("PlayerCharacter")->SetEnabled(false);  // the feed would copy the button over it
    world().time().SetTimeScale(0);
    PressKey("Space");
    EXPECT_TRUE(control().m_Jump);
    world().time().SetTimeScale(1);
    Step(3);
    EXPECT_FALSE(control().m_Jump);  // handed on and cleared
}

TEST_F(OfficerTest, DraggingTheLookAreaTurnsTheFreeLookRigInProportion) {
    ASSERT_TRUE(LoadOfficerMission());
    const Vector2 look = Centre("Canvas/HUD/TouchField");
    PointerDown(0, look);
    EXPECT_TRUE(field().Pressed);
    EXPECT_EQ(field().TouchDist, Vector2(0, 0));
    const float x0 = rig().m_XAxis.Value;
    const float y0 = rig().m_YAxis.Value;

    Inject(InputEvent::PointerMove(0, look + Vector2{12, 4}));
    EXPECT_EQ(field().TouchDist, Vector2(12, 4));
    EXPECT_EQ(field().Pointerold, (look + Vector2{12, 4}));
    constexpr float kReferenceFrame = 1.0f / 60;
    EXPECT_NEAR(rig().m_XAxis.Value - x0, 12 * 200 * 0.5f * kReferenceFrame, 1e-4f);
    EXPECT_NEAR(rig().m_YAxis.Value - y0, 4 * 0.25f * kReferenceFrame, 1e-5f);

    Step();  // held still: no movement since the last frame
    EXPECT_EQ(field().TouchDist, Vector2(0, 0));
    Inject(InputEvent::PointerMove(0, look + Vector2{2, 4}));
    EXPECT_EQ(field().TouchDist, Vector2(-10, 0));
    PointerUp(0, look + Vector2{2, 4});
    EXPECT_FALSE(field().Pressed);
    EXPECT_EQ(field().TouchDist, Vector2(0, 0));

    // Paused: the drag is still measured but the look stands still.
    PointerDown(0, look);
    world().time().SetTimeScale(0);
    const float paused = rig().m_XAxis.Value;
    Inject(InputEvent::PointerMove(0, look + Vector2{30, 0}));
    EXPECT_EQ(field().TouchDist.x, 30);
    EXPECT_EQ(rig().m_XAxis.Value, paused);
}

// The drag is the whole movement since the last frame, so the same drag turns
// the same angle however fast the frames come, split over any number of them.
TEST_F(OfficerTest, TheSameDragTurnsTheSameAngleAtAnyFrameRate) {
    ASSERT_TRUE(LoadOfficerMission());
    const Vector2 look = Centre("Canvas/HUD/TouchField");
    float turned60 = 0;
    for (const float fps : {60.0f, 30.0f, 120.0f, 24.0f}) {
        SCOPED_TRACE(fps);
        SetFrameTime(1 / fps);
        PointerDown(0, look);
        const float x0 = rig().m_XAxis.Value;
        const int frames = static_cast<int>(fps / 4);  // a quarter of a second's hand movement
        for (int i = 1; i <= frames; ++i)
            Inject(InputEvent::PointerMove(0, look + Vector2{40.0f * static_cast<float>(i) / frames, 0}));
        PointerUp(0, look + Vector2{40, 0});
        const float turned = rig().m_XAxis.Value - x0;
        if (fps == 60) turned60 = turned;
        EXPECT_NEAR(turned, 40 * 200 * 0.5f / 60, 1e-3f);
        EXPECT_NEAR(turned, turned60, 1e-3f);
    }
}

TEST_F(OfficerTest, AHoldWithNoReadingReportsNoMovement) {
    ASSERT_TRUE(LoadOfficerMission());
    // No touchscreen and no mouse: the press is routed, but there is nothing to read.
    world().System<input::InputSystem>().Configure({.touchscreen = false, .touchSlots = 0, .mouse = false});
    GameObject* f = Obj("Canvas/HUD/TouchField");
    ui::PointerEventData press;
    press.pointerId = 3;
    press.position = {100, 100};
    f->GetComponent<FixedTouchField>()->OnPointerDown(press);
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_TRUE(field().Pressed);
        EXPECT_EQ(field().TouchDist, Vector2(0, 0));
        EXPECT_EQ(field().Pointerold, Vector2(100, 100));
    }
}

// A hold that was moving and then loses its reading (the touchscreen and the
// mouse are gone) reports no movement rather than the last one.
TEST_F(OfficerTest, AHoldThatLosesItsReadingStopsMoving) {
    ASSERT_TRUE(LoadOfficerMission());
    const Vector2 look = Centre("Canvas/HUD/TouchField");
    PointerDown(0, look);
    Inject(InputEvent::PointerMove(0, look + Vector2{12, 0}));
    ASSERT_EQ(field().TouchDist, Vector2(12, 0));
    world().System<input::InputSystem>().Configure({.touchscreen = false, .touchSlots = 0, .mouse = false});
    const float x0 = rig().m_XAxis.Value;
    Step(3);
    EXPECT_TRUE(field().Pressed);
    EXPECT_EQ(field().TouchDist, Vector2(0, 0));
    EXPECT_NEAR(rig().m_XAxis.Value, x0, 1e-4f) << "the look does not keep spinning";
}

TEST_F(OfficerTest, APressWithoutATouchSlotFollowsTheMouse) {
    ASSERT_TRUE(LoadOfficerMission());
    const Vector2 look = Centre("Canvas/HUD/TouchField");
    PointerDown(-1, look);  // the mouse's pointer id is outside the slots
    ASSERT_TRUE(field().Pressed);
    Inject(InputEvent::PointerMove(-1, look + Vector2{-7, 3}));
    EXPECT_EQ(field().TouchDist, Vector2(-7, 3));
}

TEST_F(OfficerTest, TheWalkCycleSoundsBothFeetAndDeathEndsIt) {
    auto& audio = world().System<AudioSystem>();
    audio.AddClip("OfficerFootstepLeft", 0.3f);
    audio.AddClip("OfficerFootstepRight", 0.3f);
    ASSERT_TRUE(LoadOfficerMission({.animated = true}));
    Step(30);
    EXPECT_EQ(audio.CountPlays("OfficerFootstepLeft"), 0u);  // standing still
    Tilt({0, 1});
    StepSeconds(2);
    EXPECT_GE(audio.CountPlays("OfficerFootstepLeft"), 1u);
    EXPECT_GE(audio.CountPlays("OfficerFootstepRight"), 1u);

    officer()._armor = 0;
    officer()._health = 1;
    officer().OnTriggerEnter(*Obj("StoneThing")->GetComponent<Collider>());
    Step(3);
    EXPECT_TRUE(Get<Animator>("PlayerCharacter")->IsCurrentState("Death"));
    const size_t steps = audio.CountPlays("OfficerFootstepLeft");
    StepSeconds(1);
    EXPECT_EQ(audio.CountPlays("OfficerFootstepLeft"), steps);
}

TEST_F(OfficerTest, FootstepEventsPlayOverlappingOneShots) {
    world().System<AudioSystem>().AddClip("left", 0.4f);
    world().System<AudioSystem>().AddClip("right", 0.4f);
    ASSERT_TRUE(LoadSceneText(R"({"objects": [{"name": "Body", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "FootstepSystem", "fields": {"_audioSource": "Body", "_leftClip": "left", "_rightClip": "right"}}]}]})"));
    Step();
    auto* steps = Get<FootstepSystem>("Body");
    steps->FootstepLeftAnimEvent();
    steps->FootstepRightAnimEvent();
    steps->FootstepLeftAnimEvent();
    EXPECT_EQ(Get<AudioSource>("Body")->OneShotCount(), 3u);
}

}  // namespace
}  // namespace cordon::game::test
