#pragma once
// Helpers shared by the activist and fire components: who the activists are
// after (the officer, or the vehicle while he drives), the contact sets of
// the water and gas meters, and the meter's display rules.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class Collider;
class GameObject;
}  // namespace cordon

namespace cordon::game::hazards {

// True while the officer sits in the vehicle (false without a mission state).
bool EnterVehicle();
// The vehicle while the officer drives, else the officer; null when the
// registry is missing or has no such object.
GameObject* ActivePlayer();
// The gameplay buttons exist and spraying is on.
bool ShotActive();
// The gameplay buttons exist and spraying is off: water contacts are stale.
bool ShotInactive();
// The spawned vehicle is the gas-grenade one (read once by the meters).
bool GasGrenadeVehicle();

// Objects touching a meter now; each held once. A destroyed object reads as
// empty and stays until DropDestroyed, because destruction sends no leave.
using ContactSet = std::vector<Handle<GameObject>>;
void AddOnce(ContactSet& set, GameObject& obj);
void Remove(ContactSet& set, const GameObject& obj);
void DropDestroyed(ContactSet& set);

// The contact tags both meters listen to. Returns whether the collider's tag
// was one of them.
bool ApplyContactEnter(Collider& other, ContactSet& water, ContactSet& gas, bool& inNozzleRange);
bool ApplyContactExit(Collider& other, ContactSet& water, ContactSet& gas, bool& inNozzleRange);

// Equal within a millionth of the larger magnitude, or within eight times
// the smallest positive float near zero.
bool Approximately(float a, float b);
// The meter as a whole number, halves to the even neighbour.
std::string MeterText(float value);
// 100 points over `seconds`; a duration of 0 gives an infinite rate.
float RatePerSecond(float seconds);

void SetObjectActive(const Handle<GameObject>& obj, bool active);
template <class T>
void SetComponentObjectActive(const Handle<T>& c, bool active) {
    if (T* p = c.Get()) p->gameObject().SetActive(active);
}

// Destroys its object a set time of game time after Schedule; thrown objects
// carry one so that misses do not pile up.
class TimedDestroy : public Component {
    CORDON_COMPONENT(TimedDestroy)
public:
    static void Schedule(GameObject& obj, float seconds);
};

}  // namespace cordon::game::hazards
