/*
 * Answers questions about the mission and keeps the contact sets for the meters, holding no state
 * of its own. The queries look up the scene's singletons afresh on each call, while the sets and
 * the nozzle flag belong to the caller and are passed in by reference. Trigger enter and exit must
 * go through the matching pair of functions, with DropDestroyed clearing what no exit reports.
 */
#include "game/activists/HazardSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "game/Tags.h"
#include "game/mission/GamePlayButtonActionHandler.h"
#include "game/mission/LevelManager.h"
#include "game/mission/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace cordon::game::hazards {

bool EnterVehicle() {
    const LevelManager* level = LevelManager::Instance();
    return level && level->EnterVehicle();
}

GameObject* ActivePlayer() {
    const SceneReferences* refs = SceneReferences::Instance();
    if (!refs) return nullptr;
    // Without a LevelManager this falls to the officer, since EnterVehicle is then false.
    return EnterVehicle() ? refs->PlayerVehicle.Get() : refs->PlayerCharacter.Get();
}

bool ShotActive() {
    const GamePlayButtonActionHandler* h = GamePlayButtonActionHandler::Instance();
    return h && h->bShot;
}

// Not the negation of ShotActive: without a handler both are false, so missing buttons never mark
// contacts as stale.
bool ShotInactive() {
    const GamePlayButtonActionHandler* h = GamePlayButtonActionHandler::Instance();
    return h && !h->bShot;
}

// A missing registry or vehicle also gives false, so an early caller gets the same answer as for
// another vehicle kind.
bool GasGrenadeVehicle() {
    const SceneReferences* refs = SceneReferences::Instance();
    const VehicleMovementControlV2* vmc = refs ? refs->VehicleMovementControlV2.Get() : nullptr;
    return vmc && vmc->bZptDriveActive;
}

void AddOnce(ContactSet& set, GameObject& obj) {
    for (const auto& h : set)
        if (h.Get() == &obj) return;
    set.emplace_back(&obj);
}

// Matches by object, not by collider, and does nothing when the object is not held.
void Remove(ContactSet& set, const GameObject& obj) {
    std::erase_if(set, [&obj](const Handle<GameObject>& h) { return h.Get() == &obj; });
}

void DropDestroyed(ContactSet& set) {
    std::erase_if(set, [](const Handle<GameObject>& h) { return !h; });
}

// The result lets a caller go on to test tags of its own when none matched here.
bool ApplyContactEnter(Collider& other, ContactSet& water, ContactSet& gas, bool& inNozzleRange) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag(tags::kWaterContact)) {
        AddOnce(water, obj);
    } else if (obj.CompareTag(tags::kGas)) {
        AddOnce(gas, obj);
    } else if (obj.CompareTag(tags::kWaterContactOutline)) {
        inNozzleRange = true;
    } else {
        return false;
    }
    return true;
}

bool ApplyContactExit(Collider& other, ContactSet& water, ContactSet& gas, bool& inNozzleRange) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag(tags::kWaterContact)) {
        Remove(water, obj);
    } else if (obj.CompareTag(tags::kGas)) {
        Remove(gas, obj);
    } else if (obj.CompareTag(tags::kWaterContactOutline)) {
        // A flag, not a count: one outline's exit clears it.
        inNozzleRange = false;
    } else {
        return false;
    }
    return true;
}

bool Approximately(float a, float b) {
    // Near 100 the tolerance is about 0.0001. The denormal term keeps it above zero, so that 0
    // equals 0 under the strict comparison.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

// 2.5 gives "2" and 3.5 gives "4"; the integer cast keeps decimals out of the text.
std::string MeterText(float value) { return std::to_string(static_cast<long long>(math::RoundHalfEven(value))); }

float RatePerSecond(float seconds) {
    // IEEE division: 100 / 0 is +inf, which the meters clamp in one step.
    return 100.0f / seconds;
}

void SetObjectActive(const Handle<GameObject>& obj, bool active) {
    if (GameObject* o = obj.Get()) o->SetActive(active);
}

void TimedDestroy::Schedule(GameObject& obj, float seconds) {
    TimedDestroy* timer = obj.AddComponent<TimedDestroy>();
    GameObject* target = &obj;
    // The timer sits on the object it destroys, so both captured pointers refer to one lifetime.
    timer->Invoke("Destroy", seconds, [target, timer] { timer->world().Destroy(target); });
}

}  // namespace cordon::game::hazards
