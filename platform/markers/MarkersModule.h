#pragma once
#include "platform/core/Registry.h"

namespace cordon {
// Registers WaypointMarkerManager and WaypointMarker for scene data.
void RegisterMarkersComponents(ComponentRegistry& registry);
}  // namespace cordon
