#pragma once
// The version-1 water cannon's two armour rigs, raised and lowered while
// their hold buttons are pressed: the front barricade plate on three hinged
// pistons, and the windscreen armour of two hinged parts. Each held frame,
// every hinged part closes a frame-time fraction of the gap to its up (or
// down) angle about local X, and the follower is put on the pivot. Up wins
// when both are held; releasing leaves the parts where they are.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::game {

class rcvTomaArmorBarricadeMovement : public Component {
    CORDON_COMPONENT(rcvTomaArmorBarricadeMovement)
public:
    Handle<GameObject> rcvTomaArmorBarricadePiston;
    float rcvTomaArmorBarricadePistonUp = 0;
    float rcvTomaArmorBarricadePistonDown = 0;
    Handle<GameObject> rcvTomaArmorBarricadePiston2;
    float rcvTomaArmorBarricadePiston2Up = 0;
    float rcvTomaArmorBarricadePiston2Down = 0;
    Handle<GameObject> rcvTomaArmorBarricadePiston3;
    float rcvTomaArmorBarricadePiston3Up = 0;
    float rcvTomaArmorBarricadePiston3Down = 0;
    Handle<GameObject> rcvTomaArmorBarricade;  // follows the pivot
    Handle<GameObject> rcvTomaArmorBarricadePositionMovement_Pivot;
    bool rcvTomaArmorBarricadePistonUp_bool = false;
    bool rcvTomaArmorBarricadePistonDown_bool = false;

    void Describe(FieldVisitor& v) override;
    void LateUpdate() override { rcvTomaArmorBarricadeMovementButtonInput(); }

    void rcvTomaArmorBarricadePistonUpClicked() { rcvTomaArmorBarricadePistonUp_bool = true; }
    void rcvTomaArmorBarricadePistonUpNoClicked() { rcvTomaArmorBarricadePistonUp_bool = false; }
    void rcvTomaArmorBarricadePistonDownClicked() { rcvTomaArmorBarricadePistonDown_bool = true; }
    void rcvTomaArmorBarricadePistonDownNoClicked() { rcvTomaArmorBarricadePistonDown_bool = false; }

private:
    void rcvTomaArmorBarricadeMovementButtonInput();
};

class rcvTomaArmorWindscreenMovement : public Component {
    CORDON_COMPONENT(rcvTomaArmorWindscreenMovement)
public:
    Handle<GameObject> rcvTomaArmorWindscreen;
    float rcvTomaArmorWindscreenUp = 0;
    float rcvTomaArmorWindscreenDown = 0;
    Handle<GameObject> rcvTomaArmorWindscreen2;
    float rcvTomaArmorWindscreen2Up = 0;
    float rcvTomaArmorWindscreen2Down = 0;
    Handle<GameObject> rcvTomaArmorWindscreen3;  // follows the pivot
    Handle<GameObject> rcvTomaArmorWindscreenPositionMovement_Pivot;
    bool rcvTomaArmorWindscreenUp_bool = false;
    bool rcvTomaArmorWindscreenDown_bool = false;

    void Describe(FieldVisitor& v) override;
    void LateUpdate() override { rcvTomaArmorWindscreenButtonInput(); }

    void rcvTomaArmorWindscreenUpClicked() { rcvTomaArmorWindscreenUp_bool = true; }
    void rcvTomaArmorWindscreenUpNoClicked() { rcvTomaArmorWindscreenUp_bool = false; }
    void rcvTomaArmorWindscreenDownClicked() { rcvTomaArmorWindscreenDown_bool = true; }
    void rcvTomaArmorWindscreenDownNoClicked() { rcvTomaArmorWindscreenDown_bool = false; }

private:
    void rcvTomaArmorWindscreenButtonInput();
};

}  // namespace cordon::game
