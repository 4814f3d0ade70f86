#pragma once

namespace cordon {
class ComponentRegistry;
// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace cordon
