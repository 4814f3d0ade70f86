#pragma once
// The physics module's front door: components, the world system and the
// scene queries. Queries sync pending scene changes first, so a collider
// enabled or moved this frame is found.

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cordon {

class World;

namespace physics {
inline constexpr float kInfinity = 1e30f;
}

// Every collider whose shape overlaps the sphere, each once, in registration
// order. Triggers included unless asked not to.
std::vector<Collider*> OverlapSphere(World& world, const Vector3& centre, float radius, bool includeTriggers = true);

// Nearest hit along the ray. Triggers are skipped unless asked. A zero
// direction hits nothing. `out` may be null.
// `ignore`: colliders attached to that body are passed through (a car's
// wheels looking for the ground under its own chassis).
bool Raycast(World& world, const Vector3& origin, const Vector3& direction, float maxDistance = physics::kInfinity,
             RaycastHit* out = nullptr, bool includeTriggers = false, const Rigidbody* ignore = nullptr);
std::vector<RaycastHit> RaycastAll(World& world, const Vector3& origin, const Vector3& direction,
                                   float maxDistance = physics::kInfinity, bool includeTriggers = false);

// Nearest hit on the segment from `start` to `end`.
bool Linecast(World& world, const Vector3& start, const Vector3& end, RaycastHit* out = nullptr,
              bool includeTriggers = false);

// A sphere swept along the ray; colliders it already overlaps at the start
// are not reported.
bool SphereCast(World& world, const Vector3& origin, float radius, const Vector3& direction,
                float maxDistance = physics::kInfinity, RaycastHit* out = nullptr, bool includeTriggers = false);

}  // namespace cordon
