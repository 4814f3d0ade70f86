/*
 * Spawns one vehicle from a list, spins it together with its stand and steps through the list on
 * button clicks. Awake restores the saved position and spawns from it; a click then computes a new
 * position and hands over to ShowPointer, which removes the old vehicle, saves the position and
 * spawns the next. vehiclePointer links these steps, while childObject tells FixedUpdate which
 * vehicle to turn.
 */
#include "game/v1/menus/vehicleSelectionManager.h"

#include "game/Tags.h"
#include "game/mission/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Selectable.h"

namespace cordon::game {

void vehicleSelectionManager::Describe(FieldVisitor& v) {
    v.Field("listOfVehicles", listOfVehicles);
    v.Field("toRotate", toRotate);
    v.Field("rotateSpeed", rotateSpeed);
    v.Field("left_Button", left_Button);
    v.Field("right_Button", right_Button);
    v.Method("leftButtonClick", this, &vehicleSelectionManager::leftButtonClick);
    v.Method("rightButtonClick", this, &vehicleSelectionManager::rightButtonClick);
}

void vehicleSelectionManager::Awake() {
    vehiclePointer = Prefs(world()).GetInt(keys::kVehicleSelectionPointer, keys::kVehicleSelectionPointerDefault);
    InstantiateChildObject();
}

void vehicleSelectionManager::InstantiateChildObject() {
    if (vehiclePointer < 0 || static_cast<size_t>(vehiclePointer) >= listOfVehicles.size()) {
        Log::Warning(gameObject().Path() + ": vehicleSelectionManager: position " + std::to_string(vehiclePointer) +
                     " is outside listOfVehicles (" + std::to_string(listOfVehicles.size()) + "); nothing shown");
        // With the handle cleared, FixedUpdate has just the stand to turn.
        childObject.Reset();
        return;
    }
    GameObject* spawned = world().Instantiate(listOfVehicles[static_cast<size_t>(vehiclePointer)],
                                              Vector3(0, HeightOf(vehiclePointer), 0), math::Identity());
    childObject.Reset(spawned);
}

void vehicleSelectionManager::FixedUpdate() {
    const float angle = rotateSpeed * world().time().deltaTime();
    // The same angle for both keeps the vehicle turning with its stand.
    if (GameObject* stand = toRotate.Get()) stand->transform().Rotate(Vector3(0, angle, 0));
    if (GameObject* child = childObject.Get()) child->transform().Rotate(Vector3(0, angle, 0));
}

void vehicleSelectionManager::ShowPointer() {
    // The old vehicle has to go before the new one spawns: both carry the tag, so a later search
    // could find the new one.
    if (GameObject* shown = world().FindWithTag(tags::kPlayer)) world().Destroy(shown);
    Prefs(world()).SetInt(keys::kVehicleSelectionPointer, vehiclePointer);
    InstantiateChildObject();
}

void vehicleSelectionManager::leftButtonClick() {
    const int last = static_cast<int>(listOfVehicles.size()) - 1;
    // Left steps forward: with three vehicles 0 goes to 1, and 2 wraps to 0. A stored 7 also lands
    // on 0.
    vehiclePointer = (vehiclePointer >= last || vehiclePointer < 0) ? 0 : vehiclePointer + 1;
    ShowPointer();
}

void vehicleSelectionManager::rightButtonClick() {
    const int last = static_cast<int>(listOfVehicles.size()) - 1;
    // Right steps back: of three, 1 goes to 0, while 0 or a stored 7 goes to 2. An empty list
    // gives -1, which InstantiateChildObject rejects.
    vehiclePointer = (vehiclePointer <= 0 || vehiclePointer > last) ? last : vehiclePointer - 1;
    ShowPointer();
}

}  // namespace cordon::game
