/*
 * Turns button-held flags into hinge rotation for two armour rigs that share one helper. Button
 * handlers only set or clear a flag; the per-frame method reads the flags, picks one angle set for
 * the whole rig and passes it to MoveRig with the follower and its pivot. MoveRig first turns the
 * parts, then places the follower, so the follower is put where the pivot stands after this
 * frame's turn. No progress is stored: the current local rotation of each part is the state the
 * next frame continues from.
 */
#include "game/v1/gameplay/rcvTomaArmorMovement.h"

#include <initializer_list>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace cordon::game {

namespace {
// Holds a reference to the component's handle, not a copy, so a Hinge must not outlive the call it
// is built for.
struct Hinge {
    const Handle<GameObject>& part;
    float angle;
};

// The target has Y and Z at 0, so a part resting with other components is
// turned onto the X axis alone. The blend never lands: each frame closes
// only that frame's fraction of the gap.
void MoveRig(World& world, std::initializer_list<Hinge> hinges, const Handle<GameObject>& follower,
             const Handle<GameObject>& pivot) {
    // The frame time itself is the blend factor, so there is no separate speed setting: a 0.02 s
    // frame closes about 2 percent of the remaining gap, and movement slows as the part nears its
    // angle.
    const float t = world.time().deltaTime();
    for (const Hinge& h : hinges) {
        // A part that does not resolve is skipped, and the others still move.
        GameObject* part = h.part.Get();
        if (!part) continue;
        Transform& tr = part->transform();
        tr.SetLocalRotation(math::Lerp(tr.localRotation(), math::Euler(h.angle, 0, 0), t));
    }
    // Only the world position is copied, so the follower keeps its own rotation. If either object
    // is missing, the follower stays put.
    if (GameObject* f = follower.Get())
        if (GameObject* p = pivot.Get()) f->transform().SetPosition(p->transform().position());
}
}  // namespace

void rcvTomaArmorBarricadeMovement::Describe(FieldVisitor& v) {
    v.Field("rcvTomaArmorBarricadePiston", rcvTomaArmorBarricadePiston);
    v.Field("rcvTomaArmorBarricadePistonUp", rcvTomaArmorBarricadePistonUp);
    v.Field("rcvTomaArmorBarricadePistonDown", rcvTomaArmorBarricadePistonDown);
    v.Field("rcvTomaArmorBarricadePiston2", rcvTomaArmorBarricadePiston2);
    v.Field("rcvTomaArmorBarricadePiston2Up", rcvTomaArmorBarricadePiston2Up);
    v.Field("rcvTomaArmorBarricadePiston2Down", rcvTomaArmorBarricadePiston2Down);
    v.Field("rcvTomaArmorBarricadePiston3", rcvTomaArmorBarricadePiston3);
    v.Field("rcvTomaArmorBarricadePiston3Up", rcvTomaArmorBarricadePiston3Up);
    v.Field("rcvTomaArmorBarricadePiston3Down", rcvTomaArmorBarricadePiston3Down);
    v.Field("rcvTomaArmorBarricade", rcvTomaArmorBarricade);
    v.Field("rcvTomaArmorBarricadePositionMovement_Pivot", rcvTomaArmorBarricadePositionMovement_Pivot);
    using C = rcvTomaArmorBarricadeMovement;
    // The handlers are exposed by name, but the two held flags are not listed as fields.
    v.Method("rcvTomaArmorBarricadePistonUpClicked", this, &C::rcvTomaArmorBarricadePistonUpClicked);
    v.Method("rcvTomaArmorBarricadePistonUpNoClicked", this, &C::rcvTomaArmorBarricadePistonUpNoClicked);
    v.Method("rcvTomaArmorBarricadePistonDownClicked", this, &C::rcvTomaArmorBarricadePistonDownClicked);
    v.Method("rcvTomaArmorBarricadePistonDownNoClicked", this, &C::rcvTomaArmorBarricadePistonDownNoClicked);
}

void rcvTomaArmorBarricadeMovement::rcvTomaArmorBarricadeMovementButtonInput() {
    const bool up = rcvTomaArmorBarricadePistonUp_bool;
    // With neither button held nothing is written, so the follower is not put on the pivot in such
    // a frame either.
    if (!up && !rcvTomaArmorBarricadePistonDown_bool) return;
    // One flag picks the angle for all three pistons, so they head for the same pose together,
    // each with its own pair of angles.
    MoveRig(world(),
            {{rcvTomaArmorBarricadePiston, up ? rcvTomaArmorBarricadePistonUp : rcvTomaArmorBarricadePistonDown},
             {rcvTomaArmorBarricadePiston2, up ? rcvTomaArmorBarricadePiston2Up : rcvTomaArmorBarricadePiston2Down},
             {rcvTomaArmorBarricadePiston3, up ? rcvTomaArmorBarricadePiston3Up : rcvTomaArmorBarricadePiston3Down}},
            rcvTomaArmorBarricade, rcvTomaArmorBarricadePositionMovement_Pivot);
}

void rcvTomaArmorWindscreenMovement::Describe(FieldVisitor& v) {
    v.Field("rcvTomaArmorWindscreen", rcvTomaArmorWindscreen);
    v.Field("rcvTomaArmorWindscreenUp", rcvTomaArmorWindscreenUp);
    v.Field("rcvTomaArmorWindscreenDown", rcvTomaArmorWindscreenDown);
    v.Field("rcvTomaArmorWindscreen2", rcvTomaArmorWindscreen2);
    v.Field("rcvTomaArmorWindscreen2Up", rcvTomaArmorWindscreen2Up);
    v.Field("rcvTomaArmorWindscreen2Down", rcvTomaArmorWindscreen2Down);
    v.Field("rcvTomaArmorWindscreen3", rcvTomaArmorWindscreen3);
    v.Field("rcvTomaArmorWindscreenPositionMovement_Pivot", rcvTomaArmorWindscreenPositionMovement_Pivot);
    using C = rcvTomaArmorWindscreenMovement;
    v.Method("rcvTomaArmorWindscreenUpClicked", this, &C::rcvTomaArmorWindscreenUpClicked);
    v.Method("rcvTomaArmorWindscreenUpNoClicked", this, &C::rcvTomaArmorWindscreenUpNoClicked);
    v.Method("rcvTomaArmorWindscreenDownClicked", this, &C::rcvTomaArmorWindscreenDownClicked);
    v.Method("rcvTomaArmorWindscreenDownNoClicked", this, &C::rcvTomaArmorWindscreenDownNoClicked);
}

void rcvTomaArmorWindscreenMovement::rcvTomaArmorWindscreenButtonInput() {
    const bool up = rcvTomaArmorWindscreenUp_bool;
    if (!up && !rcvTomaArmorWindscreenDown_bool) return;
    // Only two parts are hinged here. The third is the follower, which is why it has no up and
    // down angles.
    MoveRig(world(),
            {{rcvTomaArmorWindscreen, up ? rcvTomaArmorWindscreenUp : rcvTomaArmorWindscreenDown},
             {rcvTomaArmorWindscreen2, up ? rcvTomaArmorWindscreen2Up : rcvTomaArmorWindscreen2Down}},
            rcvTomaArmorWindscreen3, rcvTomaArmorWindscreenPositionMovement_Pivot);
}

}  // namespace cordon::game
