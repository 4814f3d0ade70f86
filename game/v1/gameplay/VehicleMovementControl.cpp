/*
 * Hands control back and forth between the officer and the vehicle by enabling components and
 * switching the officer object on or off. Awake puts the scene on foot and keeps handles to the
 * officer and his camera rig; the trigger at the door then offers the board button, and the two
 * button handlers do the handover. Leaving raises hasExitedVehicle, which LateUpdate reads to turn
 * the officer's camera until FreeLookCameraAngleStop clears it.
 */
#include "game/v1/gameplay/VehicleMovementControl.h"

#include <algorithm>

#include "game/Tags.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game {

namespace {
// Toggles the component alone and leaves its object's active state as it is; an empty handle is
// skipped, so a scene may leave a canvas or camera unset.
template <class C>
void Switch(const Handle<C>& comp, bool on) {
    if (C* c = comp.Get()) c->SetEnabled(on);
}
void Switch(const std::vector<Handle<ui::Canvas>>& canvases, bool on) {
    for (const auto& c : canvases) Switch(c, on);
}
}  // namespace

void VehicleMovementControl::Describe(FieldVisitor& v) {
    v.Field("mainCam", mainCam);
    v.Field("CarController", CarController);
    v.Field("VehicleCamera", VehicleCamera);
    v.Field("DrivingCanvas", DrivingCanvas);
    v.Field("VehicleMechanicsControlCanvas", VehicleMechanicsControlCanvas);
    v.Field("DriveVehicleCanvas", DriveVehicleCanvas);
    v.Field("vehicleHudCanvases", vehicleHudCanvases);
    v.Field("vehicleExitPoint", vehicleExitPoint);
    v.Field("Vehicle", Vehicle);
    v.Field("bZptDriveActive", bZptDriveActive);

    v.Method("DriveVehicleButtonClicked", this, &VehicleMovementControl::DriveVehicleButtonClicked);
    v.Method("ExitVehicleButtonClicked", this, &VehicleMovementControl::ExitVehicleButtonClicked);
    v.Method("FreeLookCameraAngleStop", this, &VehicleMovementControl::FreeLookCameraAngleStop);
}

VehicleMovementControl* VehicleMovementControl::Find(World& world) {
    GameObject* o = world.Find(kObjectName);
    return o ? o->GetComponent<VehicleMovementControl>() : nullptr;
}

void VehicleMovementControl::Awake() {
    if (auto* car = CarController.Get()) car->canControl = false;
    Switch(VehicleCamera, false);
    SwitchDrivingHud(false);
    Switch(DriveVehicleCanvas, false);
    // Boarding switches this object off, and the handle taken here is what the exit later uses to
    // bring the officer back.
    RPPlayer.Reset(world().Find(kOfficerName));
    characterCam.Reset(world().FindObjectOfType<FreeLookCamera>());
    bVehicleControlActive = false;
}

void VehicleMovementControl::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(tags::kOfficer)) return;
    const levelManager* lm = levelManager::Instance();
    if (!lm || (lm->missionCompleted_bool && lm->missionFailed_bool)) return;
    // The negated flag switches the button off as well as on: an officer who arrives with a
    // detained person gets no board button.
    Switch(DriveVehicleCanvas, !lm->bhasDetainedPerson);
}

void VehicleMovementControl::OnTriggerExit(Collider& other) {
    if (other.CompareTag(tags::kOfficer)) Switch(DriveVehicleCanvas, false);
}

void VehicleMovementControl::DriveVehicleButtonClicked() {
    if (auto* car = CarController.Get()) car->canControl = true;
    Switch(VehicleCamera, true);
    SwitchDrivingHud(true);
    // Hidden here directly, without waiting for OnTriggerExit, because the officer whose collider
    // would cause that event is switched off next.
    Switch(DriveVehicleCanvas, false);
    if (GameObject* officer = RPPlayer.Get()) officer->SetActive(false);
    bVehicleControlActive = true;
}

void VehicleMovementControl::SwitchDrivingHud(bool on) {
    Switch(DrivingCanvas, on);
    Switch(VehicleMechanicsControlCanvas, on);
    Switch(vehicleHudCanvases, on);
}

void VehicleMovementControl::HideControlsForResults() {
    SwitchDrivingHud(false);
    Switch(DriveVehicleCanvas, false);
    // Nothing in this class enables the officer's own canvases again, so this suits only the end
    // of a mission.
    if (const GameObject* officer = RPPlayer.Get())
        for (ui::Canvas* c : officer->GetComponentsInChildren<ui::Canvas>(true)) c->SetEnabled(false);
}

void VehicleMovementControl::ExitVehicleButtonClicked() {
    GameObject* officer = RPPlayer.Get();
    if (officer) {
        // The officer is moved while still inactive, so he does not show up for a moment at the
        // spot where he boarded. Without an exit point he keeps his last position.
        if (GameObject* exit = vehicleExitPoint.Get())
            officer->transform().SetPositionAndRotation(exit->transform().position(), exit->transform().rotation());
        officer->SetActive(true);
    }
    if (auto* car = CarController.Get()) {
        car->canControl = false;
        car->currentGear = 0;
    }
    Switch(VehicleCamera, false);
    SwitchDrivingHud(false);
    Switch(DriveVehicleCanvas, false);
    bVehicleControlActive = false;
    hasExitedVehicle = true;
    // The camera is already off; the target is set ready for the next boarding, which only enables
    // it.
    if (auto* cam = VehicleCamera.Get()) cam->SetTargetObject(Vehicle.Get());
}

void VehicleMovementControl::LateUpdate() {
    if (!hasExitedVehicle) return;
    FreeLookCamera* rig = characterCam.Get();
    GameObject* officer = RPPlayer.Get();
    if (rig && officer) {
        const float yaw = officer->transform().eulerAngles().y;
        // A frame of 0.02 s gives t = 0.1, so a gap of 90 degrees closes by 9, then by 8.1. The
        // cap at 1 stops frames longer than 0.2 s from swinging past the heading.
        const float t = std::min(1.0f, 5.0f * world().time().deltaTime());
        rig->m_XAxis.Value += math::DeltaAngle(rig->m_XAxis.Value, yaw) * t;
    }
    // Every frame of the swing schedules its own end; the first to come due
    // ends it, and the later ones cut short a swing a new exit started.
    Invoke("FreeLookCameraAngleStop", kSwingTime);
}

}  // namespace cordon::game
