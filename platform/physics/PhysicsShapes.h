#pragma once
// Bullet shapes from collider fields, sized by the object's scale.

#include <memory>

#include "platform/physics/PhysicsInternal.h"

namespace cordon::detail {

// What the shape depends on; a change means a rebuild.
ShapeKey KeyOf(const Collider& c, const Vector3& scale);
// Fills n's mesh buffers for a mesh collider. Bad mesh data is logged with
// the object's path and gives an empty shape.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, ColliderNative& n);

}  // namespace cordon::detail
