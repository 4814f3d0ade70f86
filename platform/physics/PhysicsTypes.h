#pragma once
// Plain value types shared by bodies, colliders, callbacks and queries.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace cordon {

class Collider;
class GameObject;
class Rigidbody;

// The numbering scene data and game code use; keep the values.
enum class ForceMode : int {
    Force = 0,           // newtons, over the next step
    Impulse = 1,         // newton-seconds, at once
    VelocityChange = 2,  // metres per second, at once, mass ignored
    Acceleration = 5,    // metres per second squared, over the next step, mass ignored
};

// Bit flags, world axes. Stored as an int field in scene data.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points out of the other collider, toward the receiver.
    Vector3 normal{0, 0, 0};
    float separation = 0;  // negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Exit receive, seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other side's body, if any
    // Other side's velocity minus this side's, as they were before the step
    // that made (or broke) the contact.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;  // empty on exit
};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

}  // namespace cordon
