#include "game/mission/CameraFacing.h"

#include "game/mission/SceneReferences.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/markers/WaypointMarkers.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"

namespace cordon::game {

namespace {
Camera* ActiveCamera(World& world) {
    const auto cameras = Camera::AllCameras(world);
    return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

void HudCameraBinder::Start() {
    _activeCamera.Reset(ActiveCamera(world()));
    if (WaypointMarkerManager* markers = WaypointMarkerManager::Instance())
        if (Camera* cam = _activeCamera.Get()) markers->SetReferenceTransform(&cam->transform());
}

void HudCameraBinder::Update() {
    Camera* cam = ActiveCamera(world());
    if (!cam || cam == _activeCamera.Get()) return;
    _activeCamera.Reset(cam);
    if (WaypointMarkerManager* markers = WaypointMarkerManager::Instance())
        markers->SetReferenceTransform(&cam->transform());
}

Transform* EnemyBarCameraFollowManager::CameraToFace() const {
    SceneReferences* refs = SceneReferences::Instance();
    VehicleMovementControlV2* vehicle = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    if (!vehicle) return nullptr;
    if (vehicle->bVehicleControlActive && vehicle->MainCam) return &vehicle->MainCam->transform();
    if (vehicle->CharacterCam) return &vehicle->CharacterCam->transform();
    return nullptr;
}

void EnemyBarCameraFollowManager::Update() {
    // The turn factor is a share of the remaining turn: past 1 it would
    // overshoot, below 0 turn away.
    const float t = math::Clamp01(world().time().deltaTime() * _rotationSpeed);
    Transform* cam = CameraToFace();
    if (!cam) {
        transform().SetLocalRotation(math::Slerp(transform().localRotation(), _initialLocalRotation, t));
        return;
    }
    Vector3 direction = math::Normalize(transform().position() - cam->position());
    direction.y = 0;
    // Straight above or below the camera there is no horizontal direction
    // to face: the bar keeps its rotation instead of snapping to the identity.
    if (math::Magnitude(direction) <= math::kEpsilonNormalize) return;
    const Quaternion target = math::LookRotation(direction, math::Up());
    transform().SetRotation(math::Slerp(transform().rotation(), target, t));
}

}  // namespace cordon::game
