#pragma once

namespace cordon {
class ComponentRegistry;
// CarController, VehicleCamera, DrivingCanvas and its driving widgets.
void RegisterVehicleComponents(ComponentRegistry& registry);
}  // namespace cordon
