#pragma once

namespace cordon {
class ComponentRegistry;
// CarController, VehicleCamera, DrivingCanvas.
void RegisterVehicleComponents(ComponentRegistry& registry);
}  // namespace cordon
