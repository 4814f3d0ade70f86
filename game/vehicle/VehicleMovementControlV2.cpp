/*
 * Moves the player between walking and driving, and turns the walking camera behind the officer
 * after he gets out. The drive and exit handlers switch the same three vehicle parts and report
 * the change to LevelManager, while the trigger callbacks keep its door-contact flag current.
 * Getting out also sets _hasExitedVehicle, which makes LateUpdate swing the free-look camera until
 * the invoked FreeLookCameraAngleStop clears it.
 */
#include "game/vehicle/VehicleMovementControlV2.h"

#include <cmath>

#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game {

namespace {
constexpr float kRealignRate = 5.0f;      // share of the remaining turn per second
constexpr float kRealignDuration = 1.2f;  // seconds of game time after the last frame of swing
}  // namespace

void VehicleMovementControlV2::Describe(FieldVisitor& v) {
    v.Required("MainCam", MainCam);
    v.Field("CharacterCam", CharacterCam);
    v.Required("CarController", CarController);
    v.Required("VehicleCamera", VehicleCamera);
    v.Required("DrivingCanvas", DrivingCanvas);
    v.Required("VehicleExitPoint", VehicleExitPoint);
    v.Required("Vehicle", Vehicle);
    v.Field("bVehicleControlActive", bVehicleControlActive);
    v.Field("HasArmorMechanics", HasArmorMechanics);
    v.Field("bZptDriveActive", bZptDriveActive);
    v.Field("VehicleName", VehicleName);
    v.Method("DriveVehicleButtonClicked", this, &VehicleMovementControlV2::DriveVehicleButtonClicked);
    v.Method("ExitVehicleButtonClicked", this, &VehicleMovementControlV2::ExitVehicleButtonClicked);
    v.Method("VehicleMissionCompletedReset", this, &VehicleMovementControlV2::VehicleMissionCompletedReset);
    v.Method("FreeLookCameraAngleStop", this, &VehicleMovementControlV2::FreeLookCameraAngleStop);
}

// Each part is optional here: a missing one is skipped and the others still switch.
void VehicleMovementControlV2::SetDrivingControls(bool on) {
    if (CarController) CarController->canControl = on;
    if (VehicleCamera) VehicleCamera->SetEnabled(on);
    if (DrivingCanvas) DrivingCanvas->SetEnabled(on);
}

void VehicleMovementControlV2::Awake() {
    // Every mission starts on foot.
    SetDrivingControls(false);
    // The lookup replaces whatever CharacterCam held before.
    CharacterCam.Reset(world().FindObjectOfType<FreeLookCamera>());
}

void VehicleMovementControlV2::DriveVehicleButtonClicked() {
    LevelManager* level = LevelManager::Required(kTypeName);
    // Leaving before the first change means that without a mission state the officer stays on foot
    // and the vehicle stays parked.
    if (!level) return;
    level->SetEnterVehicle(true);
    // The officer is hidden while still standing at the door, so the contact is cleared here
    // rather than left to OnTriggerExit.
    level->SetVehicleDoorContact(false);
    if (SceneReferences* refs = SceneReferences::Required(kTypeName))
        if (GameObject* officer = refs->PlayerCharacter.Get()) officer->SetActive(false);
    SetDrivingControls(true);
    bVehicleControlActive = true;
}

void VehicleMovementControlV2::ExitVehicleButtonClicked() {
    if (LevelManager* level = LevelManager::Required(kTypeName)) level->SetEnterVehicle(false);
    SceneReferences* refs = SceneReferences::Required(kTypeName);
    if (!refs) return;
    if (GameObject* officer = refs->PlayerCharacter.Get()) {
        // He is moved while still inactive, so he appears at the exit point and not where he
        // boarded. Without an exit point he reappears where he was hidden.
        if (GameObject* exit = VehicleExitPoint.Get()) {
            officer->transform().SetPosition(exit->transform().position());
            officer->transform().SetRotation(exit->transform().rotation());
        }
        officer->SetActive(true);
    }
    if (CarController) {
        CarController->canControl = false;
        CarController->currentGear = 0;
    }
    if (VehicleCamera) VehicleCamera->SetEnabled(false);
    if (DrivingCanvas) DrivingCanvas->SetEnabled(false);
    _hasExitedVehicle = true;
    // The target is set although the camera has just been disabled, so it already points at the
    // vehicle when the next drive enables it, whichever view was in use before.
    if (VehicleCamera) VehicleCamera->SetTargetObject(Vehicle.Get());
    // A vehicle camera that kept the tag would compete with the scene's own camera, which
    // MainCameraHandover tags again when the officer is on foot.
    if (refs->VehicleCameraSwitcher) refs->VehicleCameraSwitcher->UntagAllCameras();
    bVehicleControlActive = false;
}

void VehicleMovementControlV2::VehicleMissionCompletedReset() {
    if (!CarController) return;
    CarController->canControl = false;
    CarController->currentGear = 0;
}

// LateUpdate invokes this by its name as a string, so renaming it means changing that string and
// the one in Describe as well.
void VehicleMovementControlV2::FreeLookCameraAngleStop() { _hasExitedVehicle = false; }

void VehicleMovementControlV2::LateUpdate() {
    if (!_hasExitedVehicle) return;
    FreeLookCamera* cam = CharacterCam.Get();
    GameObject* officer = SceneReferences::HasInstance() ? SceneReferences::Instance()->PlayerCharacter.Get() : nullptr;
    if (cam && officer) {
        const float x = cam->m_XAxis.Value;
        const float y = officer->transform().eulerAngles().y;
        // Finds the shorter way round, from -180 to 180 degrees. From x = 350 to y = 10 the
        // remainder is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. A
        // plain y - x would swing the camera almost a full circle.
        float d = std::fmod(y - x, 360.0f);
        if (d < 0) d += 360.0f;
        if (d > 180.0f) d -= 360.0f;
        // At 60 fps t is 5 / 60, about 0.083, so a gap of 20 degrees shrinks by about 1.7 in that
        // frame. The clamp makes a frame longer than 0.2 s land on the heading instead of
        // overshooting it.
        const float t = math::Clamp01(kRealignRate * world().time().deltaTime());
        cam->m_XAxis.Value = x + d * t;
    }
    // Re-armed every frame; whichever pending call runs first ends the swing.
    Invoke("FreeLookCameraAngleStop", kRealignDuration);
}

void VehicleMovementControlV2::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kOfficer)) return;
    LevelManager* level = LevelManager::Required(kTypeName);
    if (!level) return;
    level->SetVehicleDoorContact(!level->MissionCompleted() || !level->MissionFaied());
}

void VehicleMovementControlV2::OnTriggerExit(Collider& other) {
    // Other colliders crossing the volume must not clear the officer's contact.
    if (!other.gameObject().CompareTag(tags::kOfficer)) return;
    if (LevelManager* level = LevelManager::Required(kTypeName)) level->SetVehicleDoorContact(false);
}

}  // namespace cordon::game
