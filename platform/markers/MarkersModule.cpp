/*
 * Hands the two marker component types to the registry that the caller passes in.
 */
#include "platform/markers/MarkersModule.h"

#include "platform/markers/WaypointMarkers.h"

namespace cordon {
void RegisterMarkersComponents(ComponentRegistry& registry) {
    registry.Register<WaypointMarkerManager>();
    registry.Register<WaypointMarker>();
}
}  // namespace cordon
