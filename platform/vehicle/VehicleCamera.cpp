/*
 * Places its own transform behind and above a target in LateUpdate and turns it to look at a point
 * over the target. SetTarget and OnEnable raise a flag that makes the next update take the wanted
 * yaw and height outright; later updates ease the yaw and height kept between frames.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cordon {

void VehicleCamera::Describe(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("distance", distance);
    v.Field("height", height);
    v.Field("lookAtHeight", lookAtHeight);
    v.Field("heightDamping", heightDamping);
    v.Field("rotationDamping", rotationDamping);
    v.Method("SetTargetObject", this, &VehicleCamera::SetTargetObject);
}

// A null target empties the handle, so LateUpdate leaves early and the snap stays pending until a
// target exists.
void VehicleCamera::SetTarget(Transform* t) {
    target.Reset(t ? &t->gameObject() : nullptr);
    snap_ = true;
}

void VehicleCamera::SetTargetObject(GameObject* o) { SetTarget(o ? &o->transform() : nullptr); }

Transform* VehicleCamera::Target() const {
    GameObject* o = target.Get();
    return o ? &o->transform() : nullptr;
}

void VehicleCamera::LateUpdate() {
    Transform* t = Target();
    if (!t) return;
    const Vector3 p = t->position();
    const float wantedYaw = t->eulerAngles().y;
    const float wantedY = p.y + height;
    const float dt = world().time().deltaTime();
    if (snap_) {
        yaw_ = wantedYaw;
        y_ = wantedY;
        snap_ = false;
    } else {
        // Exponential easing: the same feel at any frame rate.
        const float kr = rotationDamping > 0 ? 1 - std::exp(-rotationDamping * dt) : 1;
        const float kh = heightDamping > 0 ? 1 - std::exp(-heightDamping * dt) : 1;
        yaw_ += math::DeltaAngle(yaw_, wantedYaw) * kr;
        y_ += (wantedY - y_) * kh;
    }
    // Only yaw and height lag. The horizontal position follows the target's current one, so the
    // camera stays `distance` away in the ground plane at any speed.
    Vector3 pos = p - math::Rotate(math::Euler(0, yaw_, 0), math::Forward()) * distance;
    pos.y = y_;
    transform().SetPosition(pos);
    transform().LookAt(p + Vector3(0, lookAtHeight, 0));
}

}  // namespace cordon
