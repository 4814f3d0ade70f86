#pragma once
// A four-wheeled (or more) car on the Rigidbody of its object: ray-cast
// wheels with springs, driven and steered wheels from data. Inputs come from
// SetInput when given, otherwise from the world's VehicleControls each step.
// Runs inside every physics step (PhysicsStepListener), before integration.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleControls.h"

class btRaycastVehicle;

namespace cordon {

class Rigidbody;

struct WheelData {
    Vector3 position{0, 0, 0};  // suspension top, in the car's local space
    float radius = 0.35f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30;  // per kilogram of car
    float dampingCompression = 2.4f;
    float dampingRelaxation = 3.2f;
    float frictionSlip = 2.5f;
    float rollInfluence = 0.1f;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;     // locked by the handbrake
    Handle<GameObject> visual;  // optional wheel model, placed every frame
    void Describe(FieldVisitor& v);
};

class CarController : public Component, public PhysicsStepListener {
    CORDON_COMPONENT(CarController)

public:
    CarController();
    ~CarController() override;

    std::vector<WheelData> wheels;
    float maxEngineForce = 5000;    // newtons, shared by the driven wheels
    float maxBrakeForce = 12000;    // newtons, whole car
    float handbrakeForce = 8000;    // newtons, shared by the handbrake wheels
    float rollingResistance = 150;  // newtons, whole car, always
    // Newtons, shared by the driven wheels while the throttle is released
    // (not while it is held at the speed limit): the drag of an engine left
    // in gear, so a car let go at speed slows to a stop without the brake.
    float engineBraking = 0;
    float maxSteerAngle = 35;    // degrees
    float steerSpeed = 150;      // degrees per second
    float maxSpeed = 120;        // km/h forward
    float maxReverseSpeed = 30;  // km/h
    int gearCount = 5;

    bool canControl = true;
    bool engineRunning = true;
    int currentGear = 0;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Holds until ClearInput; replaces the control source meanwhile.
    void SetInput(float throttle, float steer, float brake, bool handbrake);
    void ClearInput() { manual_ = false; }
    const VehicleInputs& inputs() const { return inputs_; }

    float speed() const;                              // km/h along the car's forward, negative backwards
    float steerAngle() const { return steerAngle_; }  // degrees, positive right
    int WheelsOnGround() const;

    void OnPhysicsStep(float dt) override;

private:
    class Raycaster;
    bool EnsureVehicle();

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    uint64_t builtFor_ = 0;
    bool manual_ = false;
    VehicleInputs manualInputs_;
    VehicleInputs inputs_;
    float steerAngle_ = 0;
};

}  // namespace cordon
