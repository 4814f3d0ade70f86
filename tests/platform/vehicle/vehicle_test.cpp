// A car on flat ground driven by injected input.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon {
namespace {

// Builds a settled-down scene for every test: flat ground and a four-wheeled car dropped from just
// above it. Input set on the controller stays in force over the following steps until it is
// replaced, so tests set it once and then step the world.
class VehicleTest : public ::testing::Test {
protected:
    World world;
    GameObject* car = nullptr;
    CarController* controller = nullptr;
    Rigidbody* body = nullptr;

    VehicleTest() {
        GameObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, so the top face lies at y = 0. It reaches 200 units
        // each way from the origin, and a run must end within that.
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

        car = world.CreateObject("Car");
        car->transform().SetPosition({0, 1, 0});
        body = car->AddComponent<Rigidbody>();
        body->mass = 1200;
        auto* chassis = car->AddComponent<BoxCollider>();
        chassis->size = {1.8f, 0.6f, 4.2f};
        // The box spans y from -0.1 to 0.5 about the car's origin, which puts its underside level
        // with the wheel mounts at -0.1.
        chassis->center = {0, 0.2f, 0};
        controller = car->AddComponent<CarController>();
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.4f, -1.4f}) {
                WheelData w;
                w.position = {x, -0.1f, z};
                // Forward is +z, so the front pair steers and the rear pair takes the drive and
                // the handbrake.
                w.steer = z > 0;
                w.drive = z < 0;
                w.handbrake = z < 0;
                controller->wheels.push_back(w);
            }
    }

    // The step is fixed at 0.02 s, so one second is 50 steps and runs do not depend on real time.
    void Drive(float seconds) { world.StepSeconds(seconds, 0.02f); }
};

TEST_F(VehicleTest, SettlesThenDrivesForwardTurnsAndBrakes) {
    Drive(1);
    EXPECT_EQ(controller->WheelsOnGround(), 4);
    EXPECT_NEAR(controller->speed(), 0, 0.5f);
    const Vector3 start = car->transform().position();

    // The arguments are throttle, steer, brake and handbrake.
    controller->SetInput(1, 0, 0, false);
    // Ends at 20 units of travel or after 1000 steps (20 s), so a car that does not move fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 1000 && car->transform().position().z - start.z < 20; ++i) world.Step(0.02f);
    const Vector3 p = car->transform().position();
    EXPECT_GE(p.z - start.z, 20);
    EXPECT_NEAR(p.x, start.x, 0.5f);  // straight
    EXPECT_GT(controller->speed(), 10);

    controller->SetInput(0.5f, 1, 0, false);  // right
    Drive(1);
    const float yaw = car->transform().eulerAngles().y;
    EXPECT_GT(yaw, 20);
    // The upper bound catches a turn to the left reported as an angle such as 340, which would
    // pass the check above.
    EXPECT_LT(yaw, 180);
    EXPECT_GT(car->transform().position().x, p.x + 1);
    // One second is enough for the wheels to reach full lock.
    EXPECT_NEAR(controller->steerAngle(), controller->maxSteerAngle, 1e-3f);

    controller->SetInput(0, 0, 1, false);
    Drive(4);
    EXPECT_NEAR(controller->speed(), 0, 0.5f);
    const Vector3 stopped = car->transform().position();
    // The brake is still held, so this second shows that the car stays put rather than creeping or
    // rolling back.
    Drive(1);
    EXPECT_LT(math::Distance(stopped, car->transform().position()), 0.1f);
}

TEST_F(VehicleTest, CanControlOffAndEngineOffIgnoreThrottle) {
    // Lets the car drop onto its wheels first, so that the fall does not count as distance moved.
    Drive(1);
    const Vector3 start = car->transform().position();
    controller->canControl = false;
    controller->SetInput(1, 1, 0, false);
    Drive(2);
    EXPECT_LT(math::Distance(start, car->transform().position()), 0.1f);
    EXPECT_EQ(controller->inputs(), VehicleInputs{});

    // The input given while control was off was kept and takes effect now: the steering below and
    // the later drive come from it without another SetInput.
    controller->canControl = true;
    controller->engineRunning = false;
    Drive(2);
    EXPECT_LT(std::abs(car->transform().position().z - start.z), 0.1f);
    EXPECT_GT(controller->steerAngle(), 0);  // steering still turns the wheels

    controller->engineRunning = true;
    Drive(2);
    EXPECT_GT(car->transform().position().z - start.z, 2);
}

// Let go at 30 km/h, the car coasts far on rolling resistance alone; with
// engine braking it stops within 15 m. Held at its top speed it is not braked.
TEST_F(VehicleTest, EngineBrakingSlowsACarLetGoButNotOneHeldAtTopSpeed) {
    // Speeds up to 30 km/h, lets go and returns the distance rolled. The rolling ends near
    // standstill, at 50 m or after 1500 steps (30 s), whichever comes first.
    auto coastFrom30 = [&](float engineBraking) {
        controller->engineBraking = engineBraking;
        controller->SetInput(1, 0, 0, false);
        for (int i = 0; i < 1000 && controller->speed() < 30; ++i) world.Step(0.02f);
        controller->SetInput(0, 0, 0, false);
        const Vector3 from = car->transform().position();
        // Far enough to tell coasting from braking, and well inside the ground.
        auto rolled = [&] { return math::Distance(from, car->transform().position()); };
        for (int i = 0; i < 1500 && controller->speed() > 0.3f && rolled() < 50; ++i) world.Step(0.02f);
        const float distance = rolled();
        // Brakes after the distance is taken, so that the next call starts from rest.
        controller->SetInput(0, 0, 1, false);
        Drive(3);
        return distance;
    };
    Drive(1);
    // Without engine braking the car reaches the 50 m at which the measuring loop stops, so the
    // result cannot be much larger.
    EXPECT_GE(coastFrom30(0), 50);
    // The car's mass of 1200 times a deceleration of 2.6 m/s². From 30 km/h, or 8.33 m/s, that
    // gives 8.33² / (2 * 2.6), about 13.4 m, which lies between the two bounds below.
    const float braked = coastFrom30(1200 * 2.6f);
    EXPECT_LT(braked, 15);
    EXPECT_GT(braked, 10);

    // The engine braking of the last call is still set, so full throttle has to hold the car near
    // 20 against it.
    controller->maxSpeed = 20;
    controller->SetInput(1, 0, 0, false);
    Drive(6);
    EXPECT_NEAR(controller->speed(), 20, 1.5f);
}

TEST_F(VehicleTest, ReadsTheWorldControlsInTheirMode) {
    Drive(1);
    // No SetInput here: the controller picks its input up from this world-wide system by itself.
    auto& controls = world.System<VehicleControls>();
    controls.SetModeIndex(2);
    controls.source.joystick = {0, 1};
    // With the gas pedal up, the throttle of 1 can only come from the stick pushed forward.
    controls.source.gasPressed = false;
    Drive(2);
    EXPECT_GT(controller->speed(), 5);
    EXPECT_EQ(controller->inputs().throttle, 1);

    controls.SetModeIndex(7);  // unknown index: unchanged
    EXPECT_EQ(controls.mode(), MobileControlMode::Joystick);
}

struct MapCase {
    MobileControlMode mode;
    VehicleInputSource source;
    float speedKmh;
    VehicleInputs expected;
};

// The mapping depends only on its arguments, so the cases need no world and no car.
TEST(VehicleInputMapping, EachModeReadsItsOwnControls) {
    VehicleInputSource wheel;
    wheel.steeringWheel = -0.5f;
    wheel.gasPressed = true;
    wheel.joystick = {1, -1};  // not used outside joystick mode
    VehicleInputSource touch;
    touch.rightPressed = true;
    touch.brakePressed = true;
    VehicleInputSource stick;
    stick.joystick = {0.25f, -0.5f};
    stick.gasPressed = true;  // pedals are not used in joystick mode
    VehicleInputSource tilt;
    // Tilt is doubled into steering: 0.25 is expected to give 0.5.
    tilt.tiltX = 0.25f;
    tilt.handbrakePressed = true;
    VehicleInputSource keys;
    // Key left steers -1 against the wheel's 0.5; the larger magnitude wins, so the result is -1.
    keys.keyUp = keys.keyLeft = true;
    keys.steeringWheel = 0.5f;
    const MapCase cases[] = {
        {MobileControlMode::SteeringWheel, wheel, 0, {1, -0.5f, 0, false}},
        {MobileControlMode::TouchScreen, touch, 30, {0, 1, 1, false}},  // rolling: brake
        {MobileControlMode::TouchScreen, touch, 0, {-1, 1, 0, false}},  // stopped: reverse
        {MobileControlMode::Joystick, stick, 30, {0, 0.25f, 0.5f, false}},
        {MobileControlMode::Tilt, tilt, 0, {0, 0.5f, 0, true}},
        {MobileControlMode::SteeringWheel, keys, 0, {1, -1, 0, false}},  // keys win when stronger
    };
    for (const MapCase& c : cases) {
        const VehicleInputs got = MapVehicleInputs(c.source, c.mode, c.speedKmh);
        EXPECT_EQ(got, c.expected) << "mode " << static_cast<int>(c.mode) << " at " << c.speedKmh << " km/h: throttle "
                                   << got.throttle << " steer " << got.steer << " brake " << got.brake;
    }
}

TEST_F(VehicleTest, ChaseCameraFollowsBehindTheTarget) {
    GameObject* camObj = world.CreateObject("ChaseCamera");
    auto* cam = camObj->AddComponent<VehicleCamera>();
    cam->SetTarget(&car->transform());
    // A single step has to bring the camera to its full distance and height.
    world.Step(0.02f);
    const Vector3 c = camObj->transform().position();
    const Vector3 t = car->transform().position();
    // The car has not been turned and faces +z, so behind it means a smaller z.
    EXPECT_NEAR(t.z - c.z, cam->distance, 0.05f);
    EXPECT_NEAR(c.y - t.y, cam->height, 0.05f);
    EXPECT_GT(math::Dot(camObj->transform().forward(), Vector3(0, 0, 1)), 0.9f);

    cam->SetEnabled(false);
    // Moves the target 50 units aside; a disabled camera must keep exactly its old position.
    car->transform().SetPosition({50, 1, 0});
    world.Step(0.02f);
    EXPECT_EQ(camObj->transform().position(), c);
}

TEST_F(VehicleTest, DrivingCanvasShowsTheModesControls) {
    GameObject* root = world.CreateObject("DrivingCanvas");
    auto* canvas = root->AddComponent<DrivingCanvas>();
    GameObject* wheel = world.CreateObject("Wheel", &root->transform());
    GameObject* stick = world.CreateObject("Stick", &root->transform());
    canvas->steeringWheelControls = wheel;
    canvas->joystickControls = stick;
    world.Step(0.02f);
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_FALSE(stick->activeSelf());
    world.System<VehicleControls>().SetMode(MobileControlMode::Joystick);
    // The canvas switches its controls during a step, so the new mode shows only after this one.
    world.Step(0.02f);
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_TRUE(stick->activeSelf());
}

TEST_F(VehicleTest, NoWheelsIsReportedOnce) {
    LogCapture log;
    // Emptied before the first step, because the check on the wheels is made while the world runs.
    controller->wheels.clear();
    // Ten steps, so a report on each of them would be counted as more than one.
    Drive(0.2f);
    EXPECT_EQ(log.Count("CarController on 'Car': field 'wheels' is empty"), 1u);
}

}  // namespace
}  // namespace cordon
