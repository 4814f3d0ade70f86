#include "game/mission/Carriageway.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace cordon::game {

void Carriageway::Describe(FieldVisitor& v) { v.Field("size", size); }

bool Carriageway::Overlaps(Vector3 p, float halfX, float halfZ) const {
    const Transform& t = transform();
    // The other rectangle's extent along this stretch's own axes, so a
    // stretch laid at an angle is tested by its true footprint.
    const Vector3 right = t.right(), forward = t.forward();
    const Vector3 d = p - t.position();
    const float reachX = halfX * std::abs(right.x) + halfZ * std::abs(right.z);
    const float reachZ = halfX * std::abs(forward.x) + halfZ * std::abs(forward.z);
    return std::abs(d.x * right.x + d.z * right.z) < size.x * 0.5f + reachX &&
           std::abs(d.x * forward.x + d.z * forward.z) < size.y * 0.5f + reachZ;
}

}  // namespace cordon::game
