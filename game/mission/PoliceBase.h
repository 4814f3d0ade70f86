#pragma once
// The police base: its trigger volume, which gives the mission its one
// completion attempt, and its sliding door.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include "platform/anim/Animator.h"

namespace cordon::game {

// An arrival of the player's vehicle after the objectives were met records
// the arrival and tries to complete the mission; an earlier arrival records
// nothing, so the vehicle has to leave and enter again.
class MissionReturnController : public Component {
    CORDON_COMPONENT(MissionReturnController)
public:
    void OnTriggerEnter(Collider& other) override;
};

class AutomaticSlidingDoorSystem : public Component {
    CORDON_COMPONENT(AutomaticSlidingDoorSystem)
public:
    void Describe(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Handle<Animator> _animator;
};

}  // namespace cordon::game
