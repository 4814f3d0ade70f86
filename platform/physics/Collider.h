#pragma once
// Collision shapes. A collider under a Rigidbody (on its object or a child)
// moves with that body; one without a body is static and follows its
// transform when code moves it. Sizes are scaled by the object's lossy scale.
//
// Trigger rule: a trigger reports enter, stay and exit against colliders and
// triggers when at least one side of the pair has a Rigidbody (kinematic
// counts). Static trigger against static collider reports nothing. Pairs of
// colliders under the same body never report.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsField.h"

namespace cordon {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderNative;
}

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    PhysicsField<bool> isTrigger = false;
    Vector3 center{0, 0, 0};  // in the object's local space

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Registered with the physics world (enabled, on an active object).
    bool IsRegistered() const { return physics_ != nullptr; }
    // The module's own state; for platform/physics sources only.
    detail::ColliderNative& native() const { return *native_; }

protected:
    friend class PhysicsWorld;
    friend struct detail::ColliderNative;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<detail::ColliderNative> native_;
};

class BoxCollider : public Collider {
    CORDON_COMPONENT(BoxCollider)

public:
    PhysicsField<Vector3> size = Vector3{1, 1, 1};
    void Describe(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
    CORDON_COMPONENT(SphereCollider)

public:
    PhysicsField<float> radius = 0.5f;
    void Describe(FieldVisitor& v) override;
};

class CapsuleCollider : public Collider {
    CORDON_COMPONENT(CapsuleCollider)

public:
    PhysicsField<float> radius = 0.5f;
    PhysicsField<float> height = 2.0f;  // end to end, caps included
    PhysicsField<int> direction = 1;    // axis: 0 X, 1 Y, 2 Z
    void Describe(FieldVisitor& v) override;
};

enum class MeshPrimitive : int {
    None = 0,   // use vertices and indices
    Cube = 1,   // 1 x 1 x 1, centred
    Plane = 2,  // 10 x 10 in XZ, facing up
    Quad = 3,   // 1 x 1 in XY, facing -Z
};

// Static triangle mesh (also allowed under a kinematic body). Under a
// non-kinematic body it moves with the body but does not push it.
class MeshCollider : public Collider {
    CORDON_COMPONENT(MeshCollider)

public:
    MeshPrimitive primitive = MeshPrimitive::None;
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    void Describe(FieldVisitor& v) override;

    // Replaces the mesh; takes effect at the next physics step or query.
    void SetMesh(std::vector<Vector3> verts, std::vector<int> tris);
    void SetPrimitive(MeshPrimitive p) {
        primitive = p;
        ++meshRevision_;
    }
    uint64_t MeshRevision() const { return meshRevision_; }

private:
    uint64_t meshRevision_ = 0;
};

}  // namespace cordon
