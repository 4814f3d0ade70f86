#pragma once
// Playing the shipped first mission the way a player does: the officer walks
// by the on-screen joystick, the vehicle is driven by the desktop keys, the
// turret is aimed by dragging across the vehicle's drag area, and everything
// else goes through the HUD's buttons. The helpers read the world to decide
// which input to give next, as a player watching the screen would; they never
// move an object or set a flag.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/vehicle/WaterControl.h"
#include "game/vehicle/WaterJetPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarController.h"
#include "tests/support/game/SceneFixture.h"

namespace cordon::test {

class MissionPlay : public SceneFixture {
protected:
    static constexpr const char* kJoystick = "Canvas/HUD/PlayerCharacterControl/LeftJoystick";
    static constexpr int kJoystickFinger = 1;  // a touch slot of its own, beside the mouse and other fingers

    // Starts the mission of `levelNumber` (1 to 5) with the vehicle at
    // `vehicleIndex` and closes the briefing.
    void StartMission(int vehicleIndex, int money = 100, int levelNumber = 1) {
        prefs().SetInt("SelectedVehicleIndex", vehicleIndex);
        prefs().SetInt("SelectedLevel", levelNumber);
        prefs().SetInt("money", money);
        ASSERT_TRUE(LoadSceneByName("Mission0" + std::to_string(levelNumber)));
        Step(2);
        Click("Canvas/MissionBriefingPanel/MissionStartButton");
        Step();
    }

    game::LevelManager& level() { return *game::LevelManager::Instance(); }
    game::SceneReferences& refs() { return *game::SceneReferences::Instance(); }
    GameObject& Vehicle() { return *refs().PlayerVehicle; }
    GameObject& Officer() { return *refs().PlayerCharacter; }
    CarController& Car() { return *Vehicle().GetComponent<CarController>(); }
    Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    float FlatDistance(Vector3 a, Vector3 b) { return math::Magnitude(Flat(a - b)); }
    // The way the vehicle faces, level and of length 1.
    Vector3 Heading() {
        const Vector3 f = Flat(Vehicle().transform().forward());
        return f / std::max(math::Magnitude(f), 1e-4f);
    }

    // Steps frames until `done` holds or `seconds` have passed; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (each) each();
            Step();
        }
        return done();
    }

    // The window's size: the HUD's layout and the cameras' projection.
    void SetScreen(float width, float height) {
        world().System<ui::UiSystem>().SetScreenSize({width, height});
        auto& render = world().System<RenderSystem>();
        render.screenWidth = static_cast<int>(width);
        render.screenHeight = static_cast<int>(height);
    }

    // A finger on the on-screen joystick, held at the point of its drawn
    // rectangle that gives `stick`; a zero deflection lifts it.
    void HoldJoystick(Vector2 stick) {
        if (stick == Vector2{0, 0}) {
            if (joystickHeld_) Inject(input::InputEvent::PointerUp(kJoystickFinger, joystickAt_), false);
            joystickHeld_ = false;
            return;
        }
        auto* joystick = Get<ui::Joystick>(kJoystick);
        // The game centres the knob under a still finger while the officer
        // may not move (cuffing); a player lifts the finger and puts it back.
        if (joystickHeld_ && joystick->Direction() == Vector2{0, 0}) {
            Inject(input::InputEvent::PointerUp(kJoystickFinger, joystickAt_), false);
            joystickHeld_ = false;
        }
        joystickAt_ = joystick->PointFor(stick);
        Inject(joystickHeld_ ? input::InputEvent::PointerMove(kJoystickFinger, joystickAt_)
                             : input::InputEvent::PointerDown(kJoystickFinger, joystickAt_),
               false);
        joystickHeld_ = true;
    }

    // The joystick deflection that walks the officer towards `target`, in the
    // camera's frame as the officer's input reads it.
    void SteerOfficerTowards(Vector3 target) {
        Camera* cam = Camera::Main(world());
        ASSERT_NE(cam, nullptr);
        Vector3 fwd = Flat(cam->transform().forward());
        Vector3 right = Flat(cam->transform().right());
        const Vector3 d = Flat(target - Officer().transform().position());
        const float len = math::Magnitude(d);
        Vector2 stick{0, 0};
        if (len > 0.05f && math::Magnitude(fwd) > 1e-3f && math::Magnitude(right) > 1e-3f) {
            fwd = fwd / math::Magnitude(fwd);
            right = right / math::Magnitude(right);
            stick = {math::Dot(d, right) / len, math::Dot(d, fwd) / len};
        }
        HoldJoystick(stick);
    }
    void ReleaseJoystick() { HoldJoystick({0, 0}); }

    // Where to head for `target` with the parked vehicle not in the way: past
    // the side of it nearer the straight line when that line runs close by
    // its middle, else the target itself.
    Vector3 PastTheVehicle(Vector3 target) {
        const Vector3 me = Flat(Officer().transform().position());
        const Vector3 car = Flat(Vehicle().transform().position());
        const Vector3 d = Flat(target) - me;
        const float len = math::Magnitude(d);
        if (len < 1e-3f) return target;
        const Vector3 dir = d / len;
        const float along = math::Dot(car - me, dir);
        if (along <= 0 || along >= len) return target;
        Vector3 away = me + dir * along - car;
        if (math::Magnitude(away) >= 3.5f) return target;
        if (math::Magnitude(away) < 1e-3f) away = math::Cross(dir, Vector3{0, 1, 0});
        return car + away / math::Magnitude(away) * 4.5f;
    }

    // Walks until `done`; the joystick is let go afterwards. With
    // `roundTheVehicle` he goes round the parked vehicle instead of into it.
    bool WalkUntil(const std::function<Vector3()>& target, const std::function<bool()>& done, float seconds,
                   bool roundTheVehicle = false) {
        const bool ok = StepUntil(done, seconds,
                                  [&] { SteerOfficerTowards(roundTheVehicle ? PastTheVehicle(target()) : target()); });
        ReleaseJoystick();
        Step();
        return ok;
    }

    // Walks to the vehicle's door and boards with the drive button.
    void WalkToTheDoorAndBoard() {
        Transform* door = Vehicle().transform().Find("DriveVehicle");
        ASSERT_NE(door, nullptr);
        ASSERT_TRUE(WalkUntil([&] { return door->position(); }, [&] { return level().VehicleDoorContact(); }, 30))
            << "the officer never reached the door";
        ASSERT_TRUE(Active("Canvas/HUD/VehicleDriveButton"));
        Click("Canvas/HUD/VehicleDriveButton");
        Step();
        ASSERT_TRUE(level().EnterVehicle());
    }

    void Key(const std::string& key, bool down) {
        Inject(down ? input::InputEvent::KeyDown(key) : input::InputEvent::KeyUp(key), false);
    }
    void ReleaseDrivingKeys() {
        for (const char* k : {"UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Space"}) Key(k, false);
    }

    // Drives by the arrow keys until `done`: steers towards `target` and holds
    // the throttle while farther than `slowWithin`, brakes inside it.
    bool DriveUntil(const std::function<Vector3()>& target, const std::function<bool()>& done, float seconds,
                    float slowWithin = 6, float topSpeedKmh = 25) {
        bool left = false, right = false, up = false, down = false;
        auto set = [&](const char* key, bool& held, bool want) {
            if (held != want) Key(key, want);
            held = want;
        };
        double stuckSince = -1, reverseUntil = -1;
        const bool ok = StepUntil(done, seconds, [&] {
            const Transform& t = Vehicle().transform();
            const Vector3 to = Flat(target() - t.position());
            const float dist = math::Magnitude(to);
            const Vector3 fwd = Heading();
            const float side = math::Dot(math::Cross(fwd, to), Vector3{0, 1, 0});  // > 0: target to the right
            const float ahead = math::Dot(fwd, to);
            const bool behind = ahead < 0;
            const float sideNorm = dist > 1e-3f ? side / dist : 0;
            const float speed = Car().speed();
            const double now = world().time().time();
            // Wedged against a wall with the throttle on: back off for a
            // moment with the wheel the other way, then drive on.
            if (now < reverseUntil) {
                set("LeftArrow", left, side > 0);
                set("RightArrow", right, side <= 0);
                set("UpArrow", up, false);
                set("DownArrow", down, true);
                return;
            }
            if (up && std::abs(speed) < 1) {
                if (stuckSince < 0) stuckSince = now;
                if (now - stuckSince > 1.5) {
                    reverseUntil = now + 1.5;
                    stuckSince = -1;
                }
            } else {
                stuckSince = -1;
            }
            set("LeftArrow", left, sideNorm < -0.05f || (behind && side < 0));
            set("RightArrow", right, sideNorm > 0.05f || (behind && side >= 0));
            const bool go = dist > slowWithin && speed < topSpeedKmh;
            set("UpArrow", up, go);
            set("DownArrow", down, !go && speed > 3);
        });
        ReleaseDrivingKeys();
        Step();
        return ok;
    }

    // Holds the handbrake until the vehicle stands (5 s at most).
    void StopOnHandbrake() {
        Key("Space", true);
        StepUntil([&] { return std::abs(Car().speed()) < 0.5f; }, 5);
        Key("Space", false);
    }

    // Drives up to `within` metres of `target` and stops there on the handbrake.
    bool DriveUpToAndStop(const std::function<Vector3()>& target, float within, float seconds = 40) {
        const bool ok = DriveUntil(
            target, [&] { return FlatDistance(Vehicle().transform().position(), target()) < within; }, seconds, within);
        StopOnHandbrake();
        return ok;
    }

    // Presses the nozzle's pitch slider where it stands for `degrees` (bottom
    // to top); the slider's value afterwards.
    float PressNozzlePitch(float degrees) {
        const std::string path = "Canvas/HUD/MainNozzleXMovementSlider";
        auto* slider = Get<ui::Slider>(path);
        const ui::Rect r = Get<ui::RectTransform>(path)->ScreenRect();
        const float t = (degrees - slider->minValue()) / (slider->maxValue() - slider->minValue());
        const Vector2 at{r.center().x, r.y + t * r.height};
        PointerDown(0, at);
        PointerUp(0, at);
        return slider->value();
    }

    // Once the base has taken the vehicle: on the handbrake for the panel's
    // count, then the reward is paid once on top of `moneyBefore`, level
    // `levelNumber` is marked completed and the completion is shown and logged.
    void ExpectWonAndPaid(int levelNumber, int moneyBefore) {
        Key("Space", true);
        StepSeconds(5);
        EXPECT_EQ(prefs().GetInt("money", 0), moneyBefore + level().RewardMoney);
        EXPECT_EQ(prefs().GetInt("LevelCompleted_" + std::to_string(levelNumber), 0), 1);
        EXPECT_TRUE(Active("Canvas/MissionCompletedPanel"));
        EXPECT_TRUE(log().Contains("Mission completed"));
    }

    // A mouse drag from `from` by `by` pixels, a few events a frame as a hand
    // moves, over `frames` frames.
    void MouseDrag(Vector2 from, Vector2 by, int frames = 8) {
        Inject(input::InputEvent::PointerDown(input::kMousePointerId, from));
        for (int i = 1; i <= frames; ++i)
            Inject(
                input::InputEvent::PointerMove(input::kMousePointerId, from + by * (static_cast<float>(i) / frames)));
        Inject(input::InputEvent::PointerUp(input::kMousePointerId, from + by));
    }

    // Where a world point is drawn in the window, through the camera the
    // window shows; z is its distance in front of the camera.
    Vector3 OnScreen(Vector3 p) {
        Camera* cam = Camera::Main(world());
        EXPECT_NE(cam, nullptr) << "no camera shows the scene";
        return cam ? cam->WorldToScreenPoint(p) : Vector3{0, 0, -1};
    }
    const ParticleSystem& Jet() { return *Vehicle().GetComponentInChildren<game::WaterControl>()->_waterPS; }

    std::string DragArea() { return Vehicle().name() + "/DrivingCanvas/ScreenDrag"; }
    // Whether a press at `p` reaches the vehicle's drag area: nothing is drawn over it there.
    bool DragAreaTakes(Vector2 p) {
        ui::Graphic* g = world().System<ui::UiSystem>().Raycast(p);
        return g && g->gameObject().Path() == DragArea();
    }
    // Where a player puts the finger down to drag the view: `near` when
    // the drag area takes a press there, else the nearest open point of it
    // beside whatever is drawn over `near` (a refill panel up in the middle
    // of the screen), searched in rings 30 px apart.
    Vector2 OpenViewNear(Vector2 near) {
        if (DragAreaTakes(near)) return near;
        for (float r = 30; r < 1500; r += 30)
            for (int k = 0; k < 24; ++k) {
                const float a = static_cast<float>(k) * 15 * math::kDeg2Rad;
                const Vector2 p = near + Vector2{std::cos(a), std::sin(a)} * r;
                if (DragAreaTakes(p)) return p;
            }
        ADD_FAILURE() << "no point of " << DragArea() << " takes a press";
        return near;
    }

    // One aiming stroke as a player makes it, by what the window shows:
    // from where the jet lands, the mouse drags sideways toward `target` (a
    // part of the way, since the view swings under the drag, then looks
    // again). A target behind the camera gets a long drag round. False once
    // the landing point is level with the target on the screen.
    bool AimStrokeOnScreen(Vector3 target) {
        const Vector3 land = OnScreen(game::WaterJetLanding(Jet()));
        const Vector3 want = OnScreen(target);
        const Vector2 from{land.x, land.y};
        // Under a control (the turret still swinging after the view, the
        // jet lands off to a side): no stroke until it comes into the open.
        if (!DragAreaTakes(from)) return true;
        if (want.z <= 0) {
            MouseDrag(from, {300, 0});
            return true;
        }
        const float dx = want.x - land.x;
        if (std::abs(dx) < 6) return false;
        MouseDrag(from, {std::clamp(dx * 0.3f, -300.0f, 300.0f), 0});
        return true;
    }

    // Aiming strokes half a second apart until the jet lands level with
    // `target` on the screen (a dozen at most).
    void AimOnScreen(Vector3 target) {
        for (int stroke = 0; stroke < 12 && AimStrokeOnScreen(target); ++stroke) StepSeconds(0.5f);
    }

    // Turns the water cannon's jet on or off by the shot button.
    void Spray(bool on) {
        auto* water = Vehicle().GetComponentInChildren<game::WaterControl>();
        ASSERT_NE(water, nullptr);
        if ((water->_state == game::WaterControl::WaterState::Shooting) != on) {
            Click("Canvas/HUD/UIPlayerVehicle/ShotButton");
            Step();
        }
    }

private:
    bool joystickHeld_ = false;
    Vector2 joystickAt_{0, 0};
};

}  // namespace cordon::test
