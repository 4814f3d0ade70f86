#pragma once
// A stretch of carriageway: a street, the ring road or a lane the vehicle
// drives, as a rectangle on the ground round the object's position (`size`:
// its width along the object's X axis and its length along its Z axis; the
// object's scale is not applied). The city map lays them out. `cordon check`
// keeps escape points, barricade zones and hand-in points off them, so an
// activist is never sent to stand, and the officer never to wait, where the
// vehicle drives. No run-time behaviour.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cordon::game {

class Carriageway : public Component {
    CORDON_COMPONENT(Carriageway)
public:
    Vector2 size{12, 12};

    void Describe(FieldVisitor& v) override;

    // Whether a rectangle of half extents `halfX`, `halfZ` (world axes) round
    // the ground point `p` overlaps this stretch; heights are ignored.
    bool Overlaps(Vector3 p, float halfX = 0, float halfZ = 0) const;
};

}  // namespace cordon::game
