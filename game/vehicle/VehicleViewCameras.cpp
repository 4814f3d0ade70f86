/*
 * Decides which camera counts as the main one while the officer is aboard, and orbits the turret
 * camera around its pivot. The handover is driven by LevelManager's enter-vehicle event. The orbit
 * gathers drag into a yaw each late update, and Place rebuilds the whole pose from that yaw and
 * the offset captured in Start, so no error builds up in the position.
 */
#include "game/vehicle/VehicleViewCameras.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "game/vehicle/FixedTouchField.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon::game {

void MainCameraHandover::Start() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;  // a scene without a mission keeps its camera as it is
    level->OnEnterVehicleChanged.Add(this, &MainCameraHandover::HandleEnterVehicle);
    _subscribed = true;
    // The event reports only later changes, so the present state is applied once by hand.
    HandleEnterVehicle(level->EnterVehicle());
}

void MainCameraHandover::OnDestroy() {
    if (!_subscribed) return;
    if (LevelManager* level = LevelManager::Instance()) level->OnEnterVehicleChanged.RemoveAll(this);
    _subscribed = false;
}

void MainCameraHandover::HandleEnterVehicle(bool aboard) {
    gameObject().SetTag(std::string(aboard ? tags::kUntagged : tags::kMainCamera));
}

void TurretCameraOrbit::Describe(FieldVisitor& v) {
    v.Field("Pivot", Pivot);
    v.Field("DragField", DragField);
    v.Field("DegreesPerPixel", DegreesPerPixel);
    v.Field("LookHeight", LookHeight);
}

// The offset is turned into the parent's frame, so the vehicle may start at any heading. Without a
// pivot or a parent _ready stays false and the camera is never moved.
void TurretCameraOrbit::Start() {
    GameObject* pivot = Pivot.Get();
    Transform* frame = transform().parent();
    if (!pivot || !frame) return;
    // The scene places the camera at yaw 0: that offset is what the orbit swings.
    _offset = math::Rotate(math::Inverse(frame->rotation()), transform().position() - pivot->transform().position());
    _ready = true;
    Place();
}

void TurretCameraOrbit::LateUpdate() {
    if (!_ready) return;
    if (FixedTouchField* field = DragField.Get(); field && field->isActiveAndEnabled()) {
        // At 0.25 degrees per pixel a drag of 100 turns 25 degrees, so a yaw of 350 becomes 375
        // and wraps to 15. Leftward drags can leave it negative, which gives the same rotation.
        _yaw = std::fmod(_yaw + field->TouchDist.x * DegreesPerPixel, 360.0f);
    }
    Place();
}

void TurretCameraOrbit::Place() {
    GameObject* pivot = Pivot.Get();
    Transform* frame = transform().parent();
    if (!pivot || !frame) return;
    // The yaw is applied inside the parent's rotation, so the orbit tilts with the vehicle.
    const Quaternion swing = frame->rotation() * math::Euler(0, _yaw, 0);
    const Vector3 centre = pivot->transform().position();
    const Vector3 eye = centre + math::Rotate(swing, _offset);
    transform().SetPosition(eye);
    Vector3 look = centre + math::Up() * LookHeight - eye;
    // A look target that coincides with the camera gives no direction, so the last rotation is
    // kept.
    if (glm::length(look) > 1e-4f) transform().SetRotation(math::LookRotation(look, math::Up()));
}

}  // namespace cordon::game
