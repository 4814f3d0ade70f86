/*
 * Makes the rigid body and the four concrete collider types known to the given component registry,
 * with one Register call per type.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cordon {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
}

}  // namespace cordon
