#pragma once
// The player's vehicle as the game drives it: parked while the officer is on
// foot, driven while he is aboard. It switches the vehicle package's
// controller, chase camera and driving canvas, reports the officer at the
// door to the mission state, and says which kind of vehicle this is.
//
// States: on foot (from creation: controls, chase camera and canvas off),
// driving (officer hidden, all on, bVehicleControlActive), and ended while
// driving (VehicleMissionCompletedReset: controls off, gear 0, the rest kept).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraRigs.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon::game {

class VehicleMovementControlV2 : public Component {
    CORDON_COMPONENT(VehicleMovementControlV2)
public:
    Handle<cordon::Camera> MainCam;
    Handle<cordon::FreeLookCamera> CharacterCam;  // found at creation
    Handle<cordon::CarController> CarController;
    Handle<cordon::VehicleCamera> VehicleCamera;
    Handle<cordon::DrivingCanvas> DrivingCanvas;
    Handle<GameObject> VehicleExitPoint;
    Handle<GameObject> Vehicle;
    bool bVehicleControlActive = false;
    bool HasArmorMechanics = false;
    bool bZptDriveActive = false;  // true: gas-grenade vehicle; false: water cannon
    std::string VehicleName;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void DriveVehicleButtonClicked();
    void ExitVehicleButtonClicked();
    void VehicleMissionCompletedReset();
    void FreeLookCameraAngleStop();

    bool HasExitedVehicle() const { return _hasExitedVehicle; }

private:
    void SetDrivingControls(bool on);

    bool _hasExitedVehicle = false;
};

}  // namespace cordon::game
