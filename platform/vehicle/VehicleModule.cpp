/*
 * Adds the vehicle package's component types to the registry it is given, one Register call per
 * type; a new component needs its own line here to be registered along with them.
 */
#include "platform/vehicle/VehicleModule.h"

#include "platform/core/Registry.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DrivingCanvas.h"
#include "platform/vehicle/DrivingWidgets.h"
#include "platform/vehicle/VehicleCamera.h"

namespace cordon {

void RegisterVehicleComponents(ComponentRegistry& registry) {
    registry.Register<CarController>();
    registry.Register<VehicleCamera>();
    registry.Register<DrivingCanvas>();
    registry.Register<DrivingPedal>();
    registry.Register<SteeringWheelControl>();
    registry.Register<DrivingJoystick>();
    registry.Register<TiltSteering>();
}

}  // namespace cordon
