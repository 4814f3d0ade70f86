// Tweens: timing, easing, delay, loops, kills and dead targets.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace cordon {
namespace {

constexpr float kTol = 1e-4f;

// Compares each axis on its own, so a failure names the axis, but it reports a line in this helper
// and not the caller's.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

// Each test gets a fresh world with one target. Callbacks count into completed by reference, so a
// second call of the same callback shows up as 2.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { icon = world.CreateObject("Icon"); }
    // Goes through icon on each call, so it may be used only while that object exists.
    Transform& T() { return icon->transform(); }

    World world;
    GameObject* icon;
    int completed = 0;
};

TEST(Easing, CurvesHitTheirKnownPoints) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // OutCubic at 0.5 is 1 - 0.5^3 = 0.875; InOutSine at 0.25 is (1 - cos 45°) / 2 = 0.1464466.
    for (const Case& c :
         {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InOutSine, 0.5f, 0.5f},
          Case{Ease::InOutSine, 0.25f, 0.1464466f}, Case{Ease::OutBack, 1, 1}, Case{Ease::OutCubic, 0, 0}})
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, MoveWithDelayAndOutCubicArrivesOnTimeAndCompletesOnce) {
    T().SetPosition({0, 0, 0});
    // The delay comes before the duration, so arrival is at 0.25 + 0.5 = 0.75 s. Steps of 0.25 are
    // exact in binary and land right on these borders.
    TweenMove(T(), {8, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::OutCubic).OnComplete([&] { ++completed; });
    world.Step(0.25f);  // the whole delay
    ExpectNear(T().position(), {0, 0, 0});
    world.Step(0.25f);  // half way: OutCubic(0.5) = 0.875
    ExpectNear(T().position(), {7, 0, 0});
    EXPECT_EQ(completed, 0);
    world.Step(0.25f);
    ExpectNear(T().position(), {8, 0, 0});
    EXPECT_EQ(completed, 1);
    // Steps past the end must neither call back again nor keep the finished tween in the system.
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, GameTimeByDefaultUnscaledOnRequest) {
    auto* other = world.CreateObject("Other");
    TweenScale(T(), {3, 3, 3}, 1);
    TweenScale(other->transform(), {3, 3, 3}, 1).SetUpdate(true);
    world.time().SetTimeScale(0);
    world.Step(0.25f);
    ExpectNear(T().localScale(), {1, 1, 1});
    // A quarter of the way from 1 to 3 is 1.5, which also shows that the default ease is linear.
    ExpectNear(other->transform().localScale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(TweenTest, EndlessSpeedBasedRotationRestartsEachLoop) {
    // With SetSpeedBased the 90 is a speed and not a duration: 360 degrees take 4 s. As an
    // orientation -360 equals the start, so the rotate mode is what makes it a full turn.
    auto h = TweenRotate(T(), {0, 0, -360}, 90, RotateMode::FastBeyond360)  // 90 degrees a second
                 .SetSpeedBased()
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Restart);
    world.StepFrames(4, 0.25f);  // a quarter turn
    EXPECT_NEAR(T().eulerAngles().z, 270, 1e-2f);
    world.StepFrames(12, 0.25f);  // 4 s: one whole turn, restarted at the start
    EXPECT_NEAR(h.Elapsed(), 0, 1e-4f);
    world.Step(0.25f);  // carried on into the next loop: 22.5 degrees clockwise about Z
    EXPECT_NEAR(T().eulerAngles().z, 360 - 22.5f, 1e-2f);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, KillByTargetDoesNotCompleteUnlessAsked) {
    TweenMove(T(), {4, 0, 0}, 1).OnComplete([&] { ++completed; });
    TweenScale(T(), {2, 2, 2}, 1).OnComplete([&] { ++completed; });
    world.Step(0.25f);
    // The return value counts the tweens ended, here the move and the scale. At 4 units a second
    // the move has covered 1 unit by now.
    EXPECT_EQ(KillTweens(T()), 2);
    world.StepFrames(8, 0.25f);
    EXPECT_EQ(completed, 0);
    ExpectNear(T().position(), {1, 0, 0});  // left where it was

    TweenMove(T(), {4, 0, 0}, 1).OnComplete([&] { ++completed; });
    // Passing true jumps to the end value and runs the callback inside this call, with no world
    // step needed.
    EXPECT_EQ(KillTweens(T(), true), 1);
    EXPECT_EQ(completed, 1);
    ExpectNear(T().position(), {4, 0, 0});
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutCallback) {
    TweenMove(T(), {4, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    world.Step(0.25f);
    world.Destroy(icon);  // marked now, gone at the end of the frame
    // Four more steps are well past the 0.25 s the move had left, so a surviving tween would have
    // completed.
    world.StepFrames(4, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyingTheTargetInItsOwnCallbackIsSafe) {
    // The callback destroys its own target and starts another tween while the system is finishing
    // this one. T() still works there because the object stays until the end of the frame.
    TweenMove(T(), {4, 0, 0}, 0.25f).OnComplete([&] {
        ++completed;
        world.Destroy(icon);
        TweenScale(T(), {2, 2, 2}, 1);  // on a dying target: never runs
    });
    world.StepFrames(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, PunchScaleSwingsAndReturnsToTheOriginalScale) {
    T().SetLocalScale({1, 1, 1});
    TweenPunchScale(T(), {0.22f, 0.22f, 0.22f}, 0.25f, 12, 0.9f);
    float most = 0, least = 0;
    // 25 steps of 0.01 s cover the 0.25 s duration. The extremes are tracked as offsets from the
    // start scale of 1, since a look at the end alone would miss the swing.
    for (int i = 0; i < 25; ++i) {
        world.Step(0.01f);
        most = std::max(most, T().localScale().x - 1);
        least = std::min(least, T().localScale().x - 1);
    }
    EXPECT_GT(most, 0.1f);
    // The punch strength of 0.22 is the upper limit of the swing.
    EXPECT_LT(most, 0.22f + kTol);
    EXPECT_LT(least, -0.05f);  // elastic: swings back past the start
    ExpectNear(T().localScale(), {1, 1, 1});
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

}  // namespace
}  // namespace cordon
