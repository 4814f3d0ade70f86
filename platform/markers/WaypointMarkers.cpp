/*
 * Projects the world position of each marker's target onto the screen and stores the result in the
 * marker. The components only hold state: when one wakes it asks the world for MarkerSystem, and
 * Render then reads camera and lens from the manager and writes to every marker it finds.
 */
#include "platform/markers/WaypointMarkers.h"

#include <cmath>

namespace cordon {

void WaypointMarkerManager::Describe(FieldVisitor& v) {
    v.Field("referenceCamera", referenceCamera);
    v.Field("fieldOfView", fieldOfView);
    v.Field("screenWidth", screenWidth);
    v.Field("screenHeight", screenHeight);
}

void WaypointMarkerManager::Awake() {
    // A manager that is not accepted as the instance stops here.
    if (!RegisterInstance(this)) return;
    world().System<MarkerSystem>();
}

void WaypointMarker::Describe(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("visible", visible);
    v.Field("worldOffset", worldOffset);
}

void WaypointMarker::Awake() { world().System<MarkerSystem>(); }

// Pixels come from view space: offsets are divided by depth and the lens tangent, then mapped from
// -1..1 to the screen. With a 60 degree lens and height 1080, a point 10 ahead and 5.77 up gives
// ny = 1, so y = 1080. Behind the camera z is negative and x and y come out mirrored, so callers
// must test z first.
Vector3 MarkerSystem::Project(const WaypointMarkerManager& m, const Vector3& point) {
    const float w = static_cast<float>(m.screenWidth), h = static_cast<float>(m.screenHeight);
    const Transform* eye = m.ReferenceTransform();
    if (!eye || h <= 0) return {w * 0.5f, h * 0.5f, 0};
    const Vector3 local = math::Rotate(math::Inverse(eye->rotation()), point - eye->position());
    const float tanHalf = std::tan(m.fieldOfView * 0.5f * math::kDeg2Rad);
    if (std::fabs(local.z) < 1e-6f || tanHalf <= 0) return {w * 0.5f, h * 0.5f, local.z};
    const float nx = local.x / (local.z * tanHalf * (w / h));
    const float ny = local.y / (local.z * tanHalf);
    return {(nx + 1) * 0.5f * w, (ny + 1) * 0.5f * h, local.z};
}

void MarkerSystem::Render(World& world) {
    WaypointMarkerManager* m = WaypointMarkerManager::Instance();
    // A manager left over in another world is not this world's.
    if (m && &m->world() != &world) m = nullptr;
    const bool ready = m && m->isActiveAndEnabled() && m->ReferenceTransform();
    for (WaypointMarker* mk : world.FindObjectsOfType<WaypointMarker>()) {
        Transform* t = mk->Target();
        if (!ready || !t || !mk->visible || !mk->isActiveAndEnabled()) {
            // screenPosition keeps its last value here, so it means something only while onScreen
            // is true.
            mk->onScreen = false;
            continue;
        }
        mk->screenPosition = Project(*m, t->position() + mk->worldOffset);
        const Vector3& p = mk->screenPosition;
        mk->onScreen = p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(m->screenWidth) &&
                       p.y <= static_cast<float>(m->screenHeight);
    }
}

}  // namespace cordon
