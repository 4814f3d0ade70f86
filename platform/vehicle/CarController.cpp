/*
 * Drives a car as a Bullet raycast vehicle on top of the object's Rigidbody. While enabled it
 * listens to the physics steps, and each step turns the inputs into engine force, steering and
 * brake for every wheel. EnsureVehicle builds the vehicle at the first step and again whenever the
 * native body has been replaced. A wheel has the same index in `wheels` and in the Bullet vehicle,
 * and LateUpdate uses that to move the visible wheels.
 */
#include "platform/vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cordon {

namespace {
btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
}  // namespace

// Wheel rays through the platform's queries: triggers and the car's own
// colliders are passed through. Bullet wants a rigid body back for the
// ground; static ground answers as Bullet's fixed body.
class CarController::Raycaster : public btVehicleRaycaster {
public:
    Raycaster(World& world, const Rigidbody& self) : world_(&world), self_(&self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vector3 f = FromBt(from), t = FromBt(to);
        const float len = math::Distance(f, t);
        RaycastHit hit;
        // The length test also protects the division below. Returning null tells Bullet that the
        // wheel hangs in the air.
        if (len <= 0 || !Raycast(*world_, f, t - f, len, &hit, false, self_)) return nullptr;
        result.m_hitPointInWorld = ToBt(hit.point);
        result.m_hitNormalInWorld = ToBt(hit.normal);
        // The hit as a share of the ray: 0.3 along a ray 1.2 long gives 0.25.
        result.m_distFraction = hit.distance / len;
        if (Rigidbody* rb = hit.rigidbody())
            if (btRigidBody* body = rb->NativeBody()) return body;
        return &btTypedConstraint::getFixedBody();
    }

private:
    World* world_;
    const Rigidbody* self_;
};

void WheelData::Describe(FieldVisitor& v) {
    v.Field("position", position);
    v.Field("radius", radius);
    v.Field("suspensionRestLength", suspensionRestLength);
    v.Field("suspensionStiffness", suspensionStiffness);
    v.Field("dampingCompression", dampingCompression);
    v.Field("dampingRelaxation", dampingRelaxation);
    v.Field("frictionSlip", frictionSlip);
    v.Field("rollInfluence", rollInfluence);
    v.Field("steer", steer);
    v.Field("drive", drive);
    v.Field("handbrake", handbrake);
    v.Field("visual", visual);
}

CarController::CarController() = default;

CarController::~CarController() {
    // OnDisable clears physics_, so the listener is removed here only if that has not happened
    // yet.
    if (physics_) physics_->RemoveStepListener(this);
}

void CarController::Describe(FieldVisitor& v) {
    v.Field("wheels", wheels);
    v.Field("maxEngineForce", maxEngineForce);
    v.Field("maxBrakeForce", maxBrakeForce);
    v.Field("handbrakeForce", handbrakeForce);
    v.Field("rollingResistance", rollingResistance);
    v.Field("engineBraking", engineBraking);
    v.Field("maxSteerAngle", maxSteerAngle);
    v.Field("steerSpeed", steerSpeed);
    v.Field("maxSpeed", maxSpeed);
    v.Field("maxReverseSpeed", maxReverseSpeed);
    v.Field("gearCount", gearCount);
    v.Field("canControl", canControl);
    v.Field("engineRunning", engineRunning);
    v.Field("currentGear", currentGear);
}

void CarController::OnEnable() {
    physics_ = &world().System<PhysicsWorld>();
    physics_->AddStepListener(this);
}

void CarController::OnDisable() {
    if (physics_) physics_->RemoveStepListener(this);
    physics_ = nullptr;
    // The vehicle goes before the raycaster, because it holds a plain pointer to it.
    vehicle_.reset();
    raycaster_.reset();
    builtFor_ = 0;
}

void CarController::SetInput(float throttle, float steer, float brake, bool handbrake) {
    // The values are kept and not used up by a step, so one call holds the throttle down over many
    // steps.
    manual_ = true;
    manualInputs_.throttle = math::Clamp(throttle, -1, 1);
    manualInputs_.steer = math::Clamp(steer, -1, 1);
    manualInputs_.brake = math::Clamp01(brake);
    manualInputs_.handbrake = handbrake;
}

float CarController::speed() const {
    const Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) return 0;
    // Only movement along the car's nose counts: sliding sideways gives 0 and reversing a negative
    // value. 10 m/s forward gives 36 km/h.
    return math::Dot(rb->velocity(), math::Rotate(rb->rotation(), math::Forward())) * 3.6f;
}

int CarController::WheelsOnGround() const {
    if (!vehicle_) return 0;
    int n = 0;
    // The contacts are those found by the last updateVehicle, so this can lag by a step.
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    return n;
}

// (Re)builds the Bullet vehicle for the body as it is now registered; the
// body is replaced when it is switched off and on.
bool CarController::EnsureVehicle() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb || !rb->NativeBody()) {
        vehicle_.reset();
        builtFor_ = 0;
        return false;
    }
    if (vehicle_ && builtFor_ == rb->NativeSerial()) return true;
    if (wheels.empty()) {
        // All bits set marks that the empty list has been reported, so the error is logged once
        // and not at every step.
        if (builtFor_ != ~uint64_t{0})
            Log::Error("CarController on '" + gameObject().Path() + "': field 'wheels' is empty; the car cannot drive");
        builtFor_ = ~uint64_t{0};
        vehicle_.reset();
        return false;
    }
    btRigidBody* body = rb->NativeBody();
    // A sleeping body would not answer to the engine, so a parked car is kept awake.
    body->setActivationState(DISABLE_DEACTIVATION);
    raycaster_ = std::make_unique<Raycaster>(world(), *rb);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
    // Right is x, up is y and forward is z, which fits the downward suspension and the x axle
    // passed to addWheel.
    vehicle_->setCoordinateSystem(0, 1, 2);
    const float weight = std::max(rb->mass.get(), 1.0f) * 9.81f;
    for (const WheelData& w : wheels) {
        // Suspension, friction and size are copied into Bullet here, so later changes to them wait
        // for the next rebuild. The steer, drive and handbrake flags are read again from `wheels`
        // at every step.
        btWheelInfo& info = vehicle_->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.suspensionRestLength, w.radius, tuning, w.steer);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        // Each wheel may carry up to four times the car's weight: at 1200 kg that is 11772 N of
        // weight and a limit of 47088 N.
        info.m_maxSuspensionForce = weight * 4;
        // Bullet wants centimetres here, so a rest length of 0.3 allows 30 of travel.
        info.m_maxSuspensionTravelCm = w.suspensionRestLength * 100;
    }
    vehicle_->resetSuspension();
    builtFor_ = rb->NativeSerial();
    return true;
}

void CarController::OnPhysicsStep(float dt) {
    if (!isActiveAndEnabled() || !EnsureVehicle()) return;
    const float kmh = speed();
    if (!canControl) {
        inputs_ = {};
    } else if (manual_) {
        inputs_ = manualInputs_;
    } else {
        const VehicleControls& controls = world().System<VehicleControls>();
        inputs_ = MapVehicleInputs(controls.source, controls.mode(), kmh, controls.tiltSensitivity);
    }

    // Steering eases toward the wanted angle.
    const float target = inputs_.steer * maxSteerAngle;
    // With steerSpeed 90 and a step of 0.02, the angle changes by at most 1.8 degrees per step.
    steerAngle_ = math::MoveTowardsFloat(steerAngle_, target, steerSpeed * dt);

    float throttle = engineRunning ? inputs_.throttle : 0;
    // Looks at the input and not at the throttle in effect, so a throttle cut by the speed limit
    // or a stopped engine does not bring in engine braking.
    const bool released = std::abs(inputs_.throttle) < 1e-4f;
    // Each limit cuts the throttle only in its own direction, so a car at maxSpeed can still be
    // slowed with reverse throttle.
    if ((throttle > 0 && kmh >= maxSpeed) || (throttle < 0 && -kmh >= maxReverseSpeed)) throttle = 0;
    int driven = 0, locked = 0;
    for (const WheelData& w : wheels) {
        driven += w.drive ? 1 : 0;
        locked += w.handbrake ? 1 : 0;
    }
    const float n = static_cast<float>(wheels.size());
    for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
        const WheelData& w = wheels[static_cast<size_t>(i)];
        // The force is shared by the driven wheels: half throttle with a maxEngineForce of 4000
        // and two driven wheels gives 1000 each.
        vehicle_->applyEngineForce(w.drive && driven > 0 ? throttle * maxEngineForce / driven : 0, i);
        vehicle_->setSteeringValue(w.steer ? steerAngle_ * math::kDeg2Rad : 0, i);
        // Bullet's brake is the most impulse a wheel may spend per step.
        float brake = rollingResistance / n + inputs_.brake * maxBrakeForce / n;
        if (released && w.drive && driven > 0) brake += engineBraking / static_cast<float>(driven);
        if (inputs_.handbrake && w.handbrake && locked > 0) brake += handbrakeForce / locked;
        // Force times step length gives that impulse, so braking does not depend on the step rate:
        // 600 N over 0.02 s is 12.
        vehicle_->setBrake(brake * dt, i);
    }
    vehicle_->updateVehicle(dt);

    if (gearCount > 0 && kmh > 0) {
        const float band = maxSpeed / static_cast<float>(gearCount);
        // Gears count from 0. With maxSpeed 180 and 6 gears a band is 30, so 75 km/h gives gear 2,
        // and 200 km/h would give 6 but is held at 5. Standing or reversing keeps the last gear.
        currentGear = std::min(gearCount - 1, static_cast<int>(kmh / std::max(band, 1.0f)));
    }
}

void CarController::LateUpdate() {
    if (!vehicle_) return;
    for (int i = 0; i < vehicle_->getNumWheels() && static_cast<size_t>(i) < wheels.size(); ++i) {
        GameObject* visual = wheels[static_cast<size_t>(i)].visual.Get();
        if (!visual) continue;
        // Passing true places the wheel from the body's interpolated pose, so it stays with the
        // drawn car between steps.
        vehicle_->updateWheelTransform(i, true);
        const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
        const btQuaternion q = t.getRotation();
        // Bullet stores w last, while this constructor takes it first.
        visual->transform().SetPositionAndRotation(FromBt(t.getOrigin()), Quaternion(q.w(), q.x(), q.y(), q.z()));
    }
}

}  // namespace cordon
