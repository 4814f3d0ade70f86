/*
 * Turns a collider's fields and scale into a Bullet collision shape. KeyOf boils what the shape
 * depends on down to a value that can be compared, and BuildShape makes the shape itself, passing
 * mesh colliders on to BuildMesh. KeyOf takes the scale as an argument but BuildShape reads it
 * from the ColliderNative, so that field must be set first. The result is never null: bad mesh
 * data and unknown collider kinds give an empty shape.
 */
#include "platform/physics/PhysicsShapes.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cordon::detail {

namespace {
constexpr float kMinSize = 1e-4f;

float MaxOf(float a, float b) { return a > b ? a : b; }

// Triangles are wound counter-clockwise seen from the front: the plane (10 by 10) faces +y, the
// quad (1 by 1) faces -z, the cube's sides face outward.
void PrimitiveMesh(MeshPrimitive p, std::vector<Vector3>& v, std::vector<int>& t) {
    v.clear();
    t.clear();
    switch (p) {
        case MeshPrimitive::Cube:
            // The bits of i pick the corner, and the index list below relies on that numbering: 5
            // is binary 101, so x and z are +0.5 and y is -0.5.
            for (int i = 0; i < 8; ++i)
                v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            break;
        case MeshPrimitive::Plane:
            v = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
            t = {0, 2, 1, 1, 2, 3};
            break;
        case MeshPrimitive::Quad:
            v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
            t = {0, 2, 1, 1, 2, 3};
            break;
        case MeshPrimitive::None: break;
    }
}

// A primitive takes precedence over the collider's own lists. The checks come before n is touched,
// so bad data leaves its buffers as they were.
std::unique_ptr<btCollisionShape> BuildMesh(const MeshCollider& m, const Vector3& scale, ColliderNative& n) {
    std::vector<Vector3> prim;
    std::vector<int> primIdx;
    const std::vector<Vector3>* verts = &m.vertices;
    const std::vector<int>* idx = &m.indices;
    if (m.primitive != MeshPrimitive::None) {
        PrimitiveMesh(m.primitive, prim, primIdx);
        verts = &prim;
        idx = &primIdx;
    }
    const std::string where = "MeshCollider on '" + m.gameObject().Path() + "'";
    if (idx->empty() || idx->size() % 3 != 0) {
        Log::Error(where + ": field 'indices' needs a multiple of 3 entries, has " + std::to_string(idx->size()));
        return std::make_unique<btEmptyShape>();
    }
    for (int i : *idx)
        if (i < 0 || static_cast<size_t>(i) >= verts->size()) {
            Log::Error(where + ": field 'indices' names vertex " + std::to_string(i) + " of " +
                       std::to_string(verts->size()));
            return std::make_unique<btEmptyShape>();
        }
    n.meshVerts.clear();
    for (const Vector3& p : *verts) {
        // Scale is baked into the vertices, so a new scale needs a new shape.
        n.meshVerts.push_back(p.x * scale.x);
        n.meshVerts.push_back(p.y * scale.y);
        n.meshVerts.push_back(p.z * scale.z);
    }
    n.meshIndices = *idx;
    // Bullet keeps these pointers and copies nothing, so n's buffers must stay alive and unresized
    // for as long as the shape is in use.
    n.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(n.meshIndices.size() / 3), n.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(verts->size()), n.meshVerts.data(), 3 * static_cast<int>(sizeof(float)));
    return std::make_unique<btBvhTriangleMeshShape>(n.meshArray.get(), true);
}
}  // namespace

ShapeKey KeyOf(const Collider& c, const Vector3& scale) {
    // Every sync asks, so the collider's kind is found once and kept.
    int& kind = c.native().kind;
    if (kind < 0)
        kind = dynamic_cast<const BoxCollider*>(&c)       ? 0
               : dynamic_cast<const SphereCollider*>(&c)  ? 1
               : dynamic_cast<const CapsuleCollider*>(&c) ? 2
               : dynamic_cast<const MeshCollider*>(&c)    ? 3
                                                          : 4;
    ShapeKey k;
    k.scale = scale;
    switch (kind) {
        case 0:
            k.kind = 0;
            k.a = static_cast<const BoxCollider&>(c).size;
            break;
        case 1:
            k.kind = 1;
            k.a = Vector3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            break;
        case 2: {
            const auto& p = static_cast<const CapsuleCollider&>(c);
            k.kind = 2;
            k.a = Vector3(p.radius, p.height, static_cast<float>(p.direction));
            break;
        }
        case 3: {
            const auto& m = static_cast<const MeshCollider&>(c);
            k.kind = 3;
            // Steps of four leave room for the primitive: revision 3 with primitive value 1 gives
            // 13, and revision 4 starts at 16. This needs the enum's values to stay below 4.
            k.mesh = m.MeshRevision() * 4 + static_cast<uint64_t>(m.primitive);
            // A change of length shows here; an edit that keeps both lengths shows only if
            // MeshRevision moves.
            k.a = Vector3(static_cast<float>(m.vertices.size()), static_cast<float>(m.indices.size()), 0);
            break;
        }
        default: break;
    }
    return k;
}

std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, ColliderNative& n) {
    const Vector3& s = n.scale;
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        btVector3 half(std::max(kMinSize, std::abs(b->size->x) * s.x * 0.5f),
                       std::max(kMinSize, std::abs(b->size->y) * s.y * 0.5f),
                       std::max(kMinSize, std::abs(b->size->z) * s.z * 0.5f));
        // The margin set below is 0.04 once the smallest half extent reaches 0.2, and a fifth of
        // that extent under it: 0.05 gives 0.01.
        auto box = std::make_unique<btBoxShape>(half);
        // The margin lies inside the box; keep it from swallowing thin boxes.
        box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.2)));
        return box;
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
        // A Bullet sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1,
        // 3, 2) gives 1.5.
        const float r = std::abs(sp->radius.get()) * MaxOf(s.x, MaxOf(s.y, s.z));
        return std::make_unique<btSphereShape>(std::max(kMinSize, r));
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int dir = cap->direction;
        const int axis = dir >= 0 && dir <= 2 ? dir : 1;
        if (axis != cap->direction)
            Log::Error("CapsuleCollider on '" + c.gameObject().Path() + "': field 'direction' is " +
                       std::to_string(cap->direction) + ", expected 0, 1 or 2; using 1");
        const float along = s[axis];
        const float across = MaxOf(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        // Radius 0.5 and height 2 at unit scale give r = 0.5 and h = 1. A height below the
        // diameter gives h = 0, in effect a sphere.
        const float r = std::max(kMinSize, std::abs(cap->radius) * across);
        // Bullet's height is between the cap centres.
        const float h = std::max(0.0f, std::abs(cap->height) * along - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    if (auto* m = dynamic_cast<const MeshCollider*>(&c)) return BuildMesh(*m, s, n);
    return std::make_unique<btEmptyShape>();
}

}  // namespace cordon::detail
