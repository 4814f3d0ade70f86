/*
 * Ties a collider's lifetime to the physics world and exposes its settings to a field visitor.
 * Enabling registers the collider with the world's PhysicsWorld; disabling or destroying it
 * unregisters it if it is still registered. Each shape's Describe visits the shared fields first,
 * then its own.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace cordon {

Collider::Collider() : native_(std::make_unique<detail::ColliderNative>()) {}

Collider::~Collider() {
    if (physics_) physics_->Unregister(*this);
}

void Collider::Describe(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger.Edit());
    v.Field("center", center);
}

void Collider::OnEnable() { world().System<PhysicsWorld>().Register(*this); }
void Collider::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

// The walk starts at the collider's own object and goes up, so the nearest active body wins: with
// bodies on both parent and grandparent, the parent's is returned, unless it is disabled.
Rigidbody* Collider::attachedRigidbody() const {
    if (physics_ && native_->body) return native_->body;
    // Not synced yet: the body it will join.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("size", size.Edit());
}

void SphereCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("radius", radius.Edit());
}

void CapsuleCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("radius", radius.Edit());
    v.Field("height", height.Edit());
    v.Field("direction", direction.Edit());
}

void MeshCollider::Describe(FieldVisitor& v) {
    static const EnumNames kPrimitives{{"None", 0}, {"Cube", 1}, {"Plane", 2}, {"Quad", 3}};
    Collider::Describe(v);
    v.Enum("primitive", primitive, kPrimitives);
    v.Field("vertices", vertices);
    v.Field("indices", indices);
}

void MeshCollider::SetMesh(std::vector<Vector3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    indices = std::move(tris);
    // Advances on each call, even for identical data, so a changed mesh shows by comparing
    // numbers, not vertices.
    ++meshRevision_;
}

}  // namespace cordon
