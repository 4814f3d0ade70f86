#pragma once
// The version-1 showroom: one vehicle at a time on a turning stand, stepped
// through with two arrows; every step is saved at once under
// "vehicleSelectionPointer". Positions: 0 the armoured vehicle, 1 the
// water-cannon vehicle, 2 the gas-grenade car; each template carries the tag
// "Player", which no other active object of the showroom may carry.
//
// The current garage writes the same key with its own positions; a stored
// position outside the list spawns nothing (with a warning), and the next
// arrow press brings the showroom back into the list.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Button;
}

namespace cordon::game {

class vehicleSelectionManager : public Component {
    CORDON_COMPONENT(vehicleSelectionManager)
public:
    std::vector<TemplateRef> listOfVehicles;
    int vehiclePointer = 0;
    Handle<GameObject> childObject;
    Handle<GameObject> toRotate;
    float rotateSpeed = 0;                         // degrees per second
    Handle<ui::Button> left_Button, right_Button;  // kept for the scene data; unused

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

    void leftButtonClick();
    void rightButtonClick();
    void InstantiateChildObject();

    // The stand height of a position: 1.2 for the gas-grenade car, else 2.
    static float HeightOf(int position) { return position == 2 ? 1.2f : 2.0f; }

private:
    void ShowPointer();
};

}  // namespace cordon::game
