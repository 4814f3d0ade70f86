#pragma once
// Helpers shared by the version-1 gameplay components: calling a handler of
// a singleton that lives in another module (by type and handler name, so the
// two modules need not link each other), the contact lists of the deterrence
// and fire meters, the world-space bars that turn toward the camera, the
// meters' percentage text, and destroying an object after a game-time delay.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class World;
}

namespace cordon::game {

class VehicleMovementControl;

namespace v1 {

// Calls `method` (a handler without an argument listed by Describe) on the
// first live component named `type` on an active object. False when there is
// none or it lists no such handler.
bool CallHandler(World& world, std::string_view type, std::string_view method);

// A contact list holds each object once; destroyed objects read as empty.
void AddOnce(std::vector<Handle<GameObject>>& list, GameObject& obj);
bool RemoveObject(std::vector<Handle<GameObject>>& list, const GameObject& obj);
void RemoveDestroyed(std::vector<Handle<GameObject>>& list);

// Turns `bar` upright so that its forward axis runs along the horizontal part
// of the direction from the viewing camera to it: the vehicle's mainCam while
// the officer drives, else the officer's free-look rig.
void FaceAwayFromViewer(Transform& bar, const VehicleMovementControl* vmc);

// "%" and the value with two decimals and group separators in the device's
// culture ("%37.50" in English).
std::string PercentText(World& world, float value);

// Destroys its object `seconds` of game time after Schedule.
class V1DelayedDestroy : public Component {
    CORDON_COMPONENT(V1DelayedDestroy)
public:
    static void Schedule(GameObject& obj, float seconds);
};

}  // namespace v1
}  // namespace cordon::game
