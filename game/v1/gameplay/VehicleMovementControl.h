#pragma once
// Boarding and leaving the version-1 vehicle. It sits on the object named
// "DriveVehicleCube", where the activists, fires and bars find it to learn
// whether the officer drives and which camera looks at them.
//
// On foot (officer active, driving controls off) <-> driving (officer object
// off, controls on), switched only by the two button handlers. After each
// exit the officer's free-look rig swings to his heading for 1.2 s.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class Camera;
class CarController;
class DrivingCanvas;
class FreeLookCamera;
class VehicleCamera;
namespace ui {
class Canvas;
}
}  // namespace cordon

namespace cordon::game {

class VehicleMovementControl : public Component {
    CORDON_COMPONENT(VehicleMovementControl)
public:
    static constexpr std::string_view kObjectName = "DriveVehicleCube";
    static constexpr std::string_view kOfficerName = "PlayerRiotPoliceMale";
    static constexpr float kSwingTime = 1.2f;

    Handle<Camera> mainCam;
    Handle<FreeLookCamera> characterCam;  // found at creation: the first free-look rig
    // The members below share their type's names, so the types are spelt
    // with their namespace inside this class.
    Handle<::cordon::CarController> CarController;
    Handle<::cordon::VehicleCamera> VehicleCamera;
    Handle<::cordon::DrivingCanvas> DrivingCanvas;
    Handle<ui::Canvas> VehicleMechanicsControlCanvas;
    Handle<ui::Canvas> DriveVehicleCanvas;  // the board button at the door
    // The HUDs of the vehicle's kits (water cannon, lights, grenades): like
    // the mechanics canvas, shown only while the officer drives.
    std::vector<Handle<ui::Canvas>> vehicleHudCanvases;
    Handle<GameObject> vehicleExitPoint;
    Handle<GameObject> RPPlayer;  // found at creation by kOfficerName
    Handle<GameObject> Vehicle;   // the chase camera's target
    bool bVehicleControlActive = false;
    bool hasExitedVehicle = false;
    bool bZptDriveActive = false;  // the gas-grenade vehicle

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void DriveVehicleButtonClicked();
    // The result panels leave none of the HUD's controls on screen: the
    // vehicle's driving, mechanics, door and kit canvases and the officer's
    // own go with the HUD system's canvas.
    void HideControlsForResults();
    void ExitVehicleButtonClicked();
    void FreeLookCameraAngleStop() { hasExitedVehicle = false; }

    // The one on "DriveVehicleCube", or nullptr.
    static VehicleMovementControl* Find(World& world);

private:
    // The driving, mechanics and kit canvases, shown only while driving.
    void SwitchDrivingHud(bool on);
};

}  // namespace cordon::game
