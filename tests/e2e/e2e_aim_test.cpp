// Aiming by hand in the first mission at 1280 x 720: a drag over the look
// area turns the view in proportion to its length, the same at any frame
// rate, on foot and aboard, also when it crosses a button; and the water
// cannon aimed by what the window shows sprays an activist into surrender.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/activists/EnemyAI.h"
#include "platform/ui/Graphic.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class AimTest : public MissionPlay {
protected:
    void SetUp() override { SetScreen(1280, 720); }

    float ViewHeading() {
        Camera* cam = Camera::Main(world());
        if (!cam) return 0;
        const Vector3 f = Flat(cam->transform().forward());
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }
    static float Wrapped(float d) { return std::fmod(d + 540.0f, 360.0f) - 180.0f; }

    // Degrees the view turns for a drag of `pixels` to the right from
    // `from`, a quarter of a second's hand movement at `fps`.
    float TurnByDrag(Vector2 from, float pixels, float fps) {
        SetFrameTime(1 / fps);
        const float before = ViewHeading();
        MouseDrag(from, {pixels, 0}, static_cast<int>(fps / 4));
        StepSeconds(0.5f);
        return Wrapped(ViewHeading() - before);
    }

    Vector2 Centre(const std::string& path) { return Get<ui::RectTransform>(path)->ScreenRect().center(); }
    bool TopmostIs(Vector2 p, const std::string& path) {
        ui::Graphic* g = world().System<ui::UiSystem>().Raycast(p);
        const std::string hit = g ? g->gameObject().Path() : "";
        return hit == path || hit.starts_with(path + "/");  // a button's icon is the button
    }

    // Over `area` from a point it takes presses at: the same drag turns the
    // same angle at 30, 60 and 120 fps within 15 %, between 0.1 and 0.3
    // degrees a pixel, twice the drag twice the angle; and a drag that goes
    // on over `button` turns as much as one that does not.
    void ExpectProportionalTurns(const std::string& area, const std::string& button) {
        const Vector2 from = Centre(area);
        ASSERT_TRUE(TopmostIs(from, area)) << area << " is covered at its centre";
        const float at60 = TurnByDrag(from, 40, 60);
        for (const float fps : {30.0f, 60.0f, 120.0f}) {
            SCOPED_TRACE(fps);
            const float turned = TurnByDrag(from, 40, fps);
            EXPECT_GE(std::abs(turned) / 40, 0.1f);
            EXPECT_LE(std::abs(turned) / 40, 0.3f);
            EXPECT_NEAR(turned, at60, 0.15f * std::abs(at60));
            EXPECT_NEAR(TurnByDrag(from, -40, fps), -turned, 0.15f * std::abs(at60)) << "back the other way";
        }
        EXPECT_NEAR(TurnByDrag(from, 80, 60), 2 * at60, 0.3f * std::abs(at60));

        // From the far side of the area onto `button`: once the area has the
        // press, the view follows the pointer over the button, and letting go
        // there presses nothing.
        const ui::Rect a = Get<ui::RectTransform>(area)->ScreenRect();
        const Vector2 onto = Centre(button);
        // At most 400 px away: a longer drag would turn past half a turn and read as the other way.
        const Vector2 start{
            onto.x > a.center().x ? std::max(a.x + 20, onto.x - 400) : std::min(a.x + a.width - 20, onto.x + 400),
            std::clamp(onto.y, a.y + 20, a.y + a.height - 20)};
        ASSERT_TRUE(TopmostIs(start, area)) << area << " is covered where the drag starts";
        ASSERT_TRUE(TopmostIs(onto, button)) << button << " is covered at its centre";
        SetFrameTime(1.0f / 60);
        const float before = ViewHeading();
        MouseDrag(start, onto - start, 20);
        StepSeconds(0.5f);
        const float expected = at60 * (onto.x - start.x) / 40;
        EXPECT_NEAR(Wrapped(ViewHeading() - before), expected, 0.15f * std::abs(expected))
            << "the view stops following the drag over " << button;
    }
};

TEST_F(AimTest, ADragTurnsTheViewInProportionAtAnyFrameRateOnFootAndAboard) {
    StartMission(0);
    {
        SCOPED_TRACE("on foot");
        ExpectProportionalTurns("Canvas/HUD/TouchField", "Canvas/HUD/PlayerCharacterControl/JumpButton");
    }
    SetFrameTime(1.0f / 30);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    {
        SCOPED_TRACE("aboard");
        ExpectProportionalTurns(Vehicle().name() + "/DrivingCanvas/ScreenDrag",
                                "Canvas/HUD/UIPlayerVehicle/ShotButton");
        EXPECT_NE(Vehicle().GetComponentInChildren<game::WaterControl>()->_state,
                  game::WaterControl::WaterState::Shooting)
            << "a drag let go over the shot button pressed it";
    }
}

// The turret starts turned by a drag of this many pixels before the aiming.
class AimFromHeadingTest : public AimTest, public ::testing::WithParamInterface<float> {};

TEST_P(AimFromHeadingTest, AimedByWhatTheScreenShowsTheJetWearsAnActivistDown) {
    SetFrameTime(1.0f / 30);
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    game::EnemyAI& ai = *Obj("Activist_A")->GetComponent<game::EnemyAI>();
    const auto target = [&] { return ai.transform().position(); };
    ASSERT_TRUE(DriveUpToAndStop(target, 17));
    if (GetParam() != 0) MouseDrag(Centre(Vehicle().name() + "/DrivingCanvas/ScreenDrag"), {GetParam(), 0}, 20);
    StepSeconds(0.5f);
    EXPECT_NEAR(PressNozzlePitch(12), 12, 0.5f);  // a little down: the jet meets the street nearer
    Spray(true);
    const double start = world().time().time();
    double lastStroke = -1;
    while (!ai.SurrenderActive && world().time().time() - start < 20) {
        if (world().time().time() - lastStroke >= 0.5) {
            lastStroke = world().time().time();
            AimStrokeOnScreen(target() + Vector3{0, 1, 0});
        }
        Step();
    }
    EXPECT_TRUE(ai.SurrenderActive) << "not worn down in 20 s of spraying";
}

INSTANTIATE_TEST_SUITE_P(StartingHeadings, AimFromHeadingTest, ::testing::Values(0.0f, 360.0f, -560.0f));

}  // namespace
}  // namespace cordon::test
