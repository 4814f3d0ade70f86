#pragma once
// Helpers shared by the version-1 gameplay components: the deterrence and
// fire meters (their contact lists, rates, steps and display), the
// world-space bars that turn toward the camera, and destroying an object
// after a game-time delay.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class World;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class VehicleMovementControl;

namespace v1 {

// A contact list holds each object once; destroyed objects read as empty.
void AddOnce(std::vector<Handle<GameObject>>& list, GameObject& obj);
bool RemoveObject(std::vector<Handle<GameObject>>& list, const GameObject& obj);
void RemoveDestroyed(std::vector<Handle<GameObject>>& list);
// Forgets the contacts that send no leave event: every stream once the water
// tank stops flowing, and any destroyed object (a gas cloud that runs out).
void PruneContacts(std::vector<Handle<GameObject>>& water, std::vector<Handle<GameObject>>& gas);

// A meter runs from 100 down to 0 under contact and climbs back without it,
// at rates in points per second: 100 over the gas durations on the
// gas-grenade vehicle, over the water durations on any other (or none). One
// pair serves the whole mission and both kinds of contact.
struct MeterRates {
    float decrease = 0;
    float increase = 0;
};
MeterRates MeterRatesFor(const VehicleMovementControl* vmc, float waterDuration, float waterIncreaseDuration,
                         float gasDuration, float gasIncreaseDuration);
// `value` lowered by one frame's `rate`, not below 0.
float LowerMeter(World& world, float value, float rate);
// `value` raised by one frame's `rate`, not above 100; an empty meter stays
// empty and a full one full.
float RaiseMeter(World& world, float value, float rate);
// The bar's fill (value / 100) and its percentage text; either may be missing.
void ShowMeter(World& world, ui::Image* fill, ui::Text* text, float value);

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
