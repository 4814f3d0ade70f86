#pragma once
// Small version-1 mission-scene components: a sliding door that opens for
// the player's vehicle once the mission is under way, a spinning marker
// whose arrow glides back and forth, and the scene's text slots for the
// player's personalised vehicle decals.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace cordon {
class Animator;
namespace ui {
class Text;
}
}  // namespace cordon

namespace cordon::game {

// Opens while an object tagged "Player" stands in the volume and the mission
// briefing has been closed; closes when it leaves, whatever the briefing.
class automaticSlidingDoorSystem : public Component {
    CORDON_COMPONENT(automaticSlidingDoorSystem)
public:
    Handle<GameObject> automaticSlidingDoor;
    Handle<Animator> automaticSlidingDoor_Animator;  // taken from the door before the first frame

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

// The icon turns 1 degree a frame about its Z, the arrow -1 about its Y (per
// frame, not per second); the arrow glides between its starting position and
// startpos2 at `speed`, turning back at each end.
class markerMovements : public Component {
    CORDON_COMPONENT(markerMovements)
public:
    Handle<GameObject> markerIcon;
    Handle<GameObject> markerArrow;
    Vector3 startpos1{0, 0, 0};  // the current goal; the arrow's own position at start
    Vector3 startpos2{0, 0, 0};  // the end the arrow is not heading for
    float speed = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

// Eight text slots written by the version-1 profile: 0 and 1 the city name,
// 2 the city code, 3 the plate, 4 the vehicle code, 5 and 6 the inventory
// code after the model letter, 7 after the model prefix.
class VehiclePersonalizedSettingsView : public Component, public Singleton<VehiclePersonalizedSettingsView> {
    CORDON_COMPONENT(VehiclePersonalizedSettingsView)
public:
    static constexpr size_t kSlotCount = 8;
    std::vector<Handle<ui::Text>> PersonalizedSettingsView_Text;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    // The text of a slot, or nullptr when the list is short or the slot empty.
    ui::Text* Slot(size_t index) const;
};

}  // namespace cordon::game
