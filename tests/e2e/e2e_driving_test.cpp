// The shipped vehicles driven and aimed by input alone: walking to the door,
// the keys and the on-screen controls of each mode, the cameras the window
// shows, and the drag that swings the turret camera.

#include <gtest/gtest.h>

#include "game/vehicle/VehicleCameraSwitcher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivingWidgets.h"
#include "platform/vehicle/VehicleControls.h"
#include "tests/e2e/MissionPlay.h"

namespace cordon::test {
namespace {

class DrivingPlayTest : public MissionPlay {};

TEST_F(DrivingPlayTest, BoardDriveByKeysSwitchCamerasAndGetOut) {
    StartMission(0);
    Camera* scene = Get<Camera>("Main Camera");
    EXPECT_EQ(Camera::Main(world()), scene) << "on foot the officer's camera is the view";
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());

    auto* switcher = refs().VehicleCameraSwitcher.Get();
    ASSERT_NE(switcher, nullptr);
    Camera* view = Camera::Main(world());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, switcher->cameras[0].Get()) << "aboard, the vehicle's active camera is the view";
    Click("Canvas/HUD/UIPlayerVehicle/VehicleCameraSwitcherButton");
    Step();
    EXPECT_EQ(Camera::Main(world()), switcher->cameras[1].Get()) << "the camera button changes the view";

    // Up arrow: the car rolls forward; Space holds it.
    const Vector3 start = Vehicle().transform().position();
    Key("UpArrow", true);
    StepSeconds(2);
    Key("UpArrow", false);
    Step();
    const float moved = FlatDistance(Vehicle().transform().position(), start);
    EXPECT_GT(moved, 2) << "the car did not drive";
    EXPECT_GT(math::Dot(Vehicle().transform().position() - start, Vehicle().transform().forward()), 0);

    Key("Space", true);
    StepSeconds(3);
    EXPECT_LT(std::abs(Car().speed()), 1.0f) << "the handbrake stops it";
    Key("Space", false);

    // D and A steer as the arrows do.
    Key("W", true);
    Key("D", true);
    const float yaw = Vehicle().transform().eulerAngles().y;
    StepSeconds(1.5f);
    Key("W", false);
    Key("D", false);
    Step();
    const float turned = std::fmod(Vehicle().transform().eulerAngles().y - yaw + 540.0f, 360.0f) - 180.0f;
    EXPECT_GT(turned, 3) << "D turns right";
    Key("Space", true);
    EXPECT_TRUE(StepUntil([&] { return std::abs(Car().speed()) < 0.5f; }, 5));
    Key("Space", false);

    Click("Canvas/HUD/UIPlayerVehicle/ExitVehicleButton");
    Step();
    EXPECT_FALSE(level().EnterVehicle());
    EXPECT_EQ(Camera::Main(world()), scene) << "on foot again the officer's camera is the view";
    // Keys no longer drive the parked car.
    const Vector3 parked = Vehicle().transform().position();
    Key("UpArrow", true);
    StepSeconds(1);
    Key("UpArrow", false);
    EXPECT_LT(FlatDistance(Vehicle().transform().position(), parked), 0.3f);
}

// Each stored control mode shows its own group, and its on-screen controls
// drive through pointer events.
TEST_F(DrivingPlayTest, EachControlModeDrivesByItsOwnOnScreenControls) {
    struct Case {
        int mode;
        const char* group;
        const char* gas;  // the control that drives forward
    };
    const Case cases[] = {
        {0, "SteeringWheel", "SteeringWheel/GasPedal"},
        {1, "TouchScreen", "TouchScreen/GasPedal"},
        {2, "Joystick", "Joystick/DrivingStick"},
        {3, "Tilt", "Tilt/GasPedal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        prefs().SetInt("defaultSettings", 1);
        prefs().SetInt("vehicleControl", c.mode);
        StartMission(0);
        const std::string canvas = Vehicle().name() + "/DrivingCanvas/";
        EXPECT_FALSE(Get<ui::Canvas>(canvas)->enabled()) << "no driving control takes a touch on foot";
        ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
        for (const char* g : {"SteeringWheel", "TouchScreen", "Joystick", "Tilt"})
            EXPECT_EQ(Active(canvas + g), std::string(g) == c.group) << g;

        auto* rect = Get<ui::RectTransform>(canvas + c.gas);
        const Vector2 at = rect->ScreenRect().center();
        const Vector3 start = Vehicle().transform().position();
        // The joystick is pushed up from its centre; the pedals are held.
        PointerDown(0, at);
        Inject(input::InputEvent::PointerMove(0, at + Vector2{0, rect->ScreenRect().height * 0.45f}));
        StepSeconds(2);
        PointerUp(0, at);
        Step();
        EXPECT_GT(FlatDistance(Vehicle().transform().position(), start), 2) << "the control did not drive";
        EXPECT_EQ(world().System<VehicleControls>().source.gasPressed, false) << "released";
    }
}

TEST_F(DrivingPlayTest, TheSteeringWheelTurnsByDragAndSpringsBack) {
    prefs().SetInt("defaultSettings", 1);
    prefs().SetInt("vehicleControl", 0);
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    const std::string wheelPath = Vehicle().name() + "/DrivingCanvas/SteeringWheel/Wheel";
    auto* wheel = Get<SteeringWheelControl>(wheelPath);
    const ui::Rect r = Get<ui::RectTransform>(wheelPath)->ScreenRect();
    const Vector2 c = r.center();
    const float radius = r.height * 0.4f;
    // From the top of the rim a quarter turn clockwise, to the right side.
    PointerDown(0, c + Vector2{0, radius});
    for (int i = 1; i <= 9; ++i) {
        const float a = (90.0f - 10.0f * i) * math::kDeg2Rad;
        Inject(input::InputEvent::PointerMove(0, c + Vector2{std::cos(a), std::sin(a)} * radius));
    }
    EXPECT_NEAR(wheel->WheelAngle(), 90, 1);
    EXPECT_NEAR(world().System<VehicleControls>().source.steeringWheel, 0.5f, 0.01f);
    PointerUp(0, c + Vector2{radius, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(wheel->WheelAngle(), 0) << "released, the wheel springs back";
}

// Let go at 30 km/h on the level street, either vehicle rolls to a stop
// within 15 m without the brake: the engine left in gear holds it back.
TEST_F(DrivingPlayTest, LetGoAtThirtyEitherVehicleStopsWithinFifteenMetres) {
    for (int vehicle : {0, 1}) {
        SCOPED_TRACE(vehicle);
        StartMission(vehicle);
        ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
        Key("UpArrow", true);
        ASSERT_TRUE(StepUntil([&] { return Car().speed() >= 30; }, 10)) << "never reached 30 km/h";
        Key("UpArrow", false);
        float rolled = 0;
        Vector3 last = Vehicle().transform().position();
        EXPECT_TRUE(StepUntil([&] { return Car().speed() < 0.5f; }, 15,
                              [&] {
                                  rolled += FlatDistance(Vehicle().transform().position(), last);
                                  last = Vehicle().transform().position();
                              }))
            << "still rolling";
        EXPECT_LE(rolled, 15);
        EXPECT_GT(rolled, 5) << "it stopped against something, not by itself";
    }
}

// Dragging across the drag area swings the aiming camera about the turret,
// and the turret follows it; with the chase camera the area is hidden.
TEST_F(DrivingPlayTest, DraggingTheScreenAimsTheWaterCannon) {
    StartMission(0);
    ASSERT_NO_FATAL_FAILURE(WalkToTheDoorAndBoard());
    GameObject* turret = Obj(Vehicle().name() + "/WaterCannon");
    const std::string drag = Vehicle().name() + "/DrivingCanvas/ScreenDrag";
    ASSERT_TRUE(Active(drag));
    const float before = turret->transform().eulerAngles().y;
    const Vector2 at = Get<ui::RectTransform>(drag)->ScreenRect().center();
    PointerDown(0, at);
    for (int i = 1; i <= 20; ++i) Inject(input::InputEvent::PointerMove(0, at + Vector2{18.0f * i, 0}));
    PointerUp(0, at + Vector2{360, 0});
    StepSeconds(3);
    const float turned = std::fmod(turret->transform().eulerAngles().y - before + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(turned, 90, 3) << "360 px at 0.25 degrees per pixel";

    Click("Canvas/HUD/UIPlayerVehicle/VehicleCameraSwitcherButton");
    Step();
    EXPECT_FALSE(Active(drag));
}

}  // namespace
}  // namespace cordon::test
