/*
 * Turns the player vehicle's trigger contacts at the police base into a mission completion attempt
 * and into door movement. The two components share no state and filter by the same tag.
 */
#include "game/mission/PoliceBase.h"

#include "game/Tags.h"
#include "game/mission/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace cordon::game {

namespace {
constexpr std::string_view kDoorOpenParameter = "automaticSlidingDoorOpen_bool";
}  // namespace

void MissionReturnController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayerVehicle)) return;
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->_objectivesCompleted) return;
    // Set before the call, since TryCompleteMission returns at once while this is false. It stays
    // true after the vehicle leaves.
    level->_vehicleEnteredRPDOnce = true;
    level->TryCompleteMission();
}

void AutomaticSlidingDoorSystem::Describe(FieldVisitor& v) { v.Field("_animator", _animator); }

void AutomaticSlidingDoorSystem::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayerVehicle) && _animator) _animator->SetBool(kDoorOpenParameter, true);
}

// Clears the bool that OnTriggerEnter set; other colliders leaving change nothing.
void AutomaticSlidingDoorSystem::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayerVehicle) && _animator) _animator->SetBool(kDoorOpenParameter, false);
}

}  // namespace cordon::game
