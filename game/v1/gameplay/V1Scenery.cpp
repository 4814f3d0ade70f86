/*
 * Drives scenery from engine callbacks: trigger events set a door's animator flag, Update moves a
 * marker, and a singleton hands out text slots by index. The door also depends on the level
 * manager's briefing flag, which it reads anew on every trigger call. References are resolved in
 * Start or checked in Awake, and the later calls skip those that are empty.
 */
#include "game/v1/gameplay/V1Scenery.h"

#include <string>

#include "game/Tags.h"
#include "game/v1/gameplay/levelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// Must match the name of the bool parameter in the door's animator.
constexpr std::string_view kDoorParameter = "automaticSlidingDoorOpen_bool";

float SqrDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
// The engine's vector equality.
bool SamePoint(const Vector3& a, const Vector3& b) { return SqrDistance(a, b) < 1e-10f; }
}  // namespace

// ---- automaticSlidingDoorSystem ----

void automaticSlidingDoorSystem::Describe(FieldVisitor& v) { v.Field("automaticSlidingDoor", automaticSlidingDoor); }

void automaticSlidingDoorSystem::Start() {
    GameObject* door = automaticSlidingDoor.Get();
    automaticSlidingDoor_Animator.Reset(door ? door->GetComponent<Animator>() : nullptr);
    if (!automaticSlidingDoor_Animator)
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() +
                   "': automaticSlidingDoor: no door with an Animator is set");
}

// Uses Stay rather than Enter because the briefing can close while the vehicle is already inside;
// an Enter test would then miss it and the door would stay shut.
void automaticSlidingDoorSystem::OnTriggerStay(Collider& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    levelManager* lm = levelManager::Instance();
    if (!lm || !lm->missionBriefingControl_bool) return;
    if (Animator* a = automaticSlidingDoor_Animator.Get()) a->SetBool(kDoorParameter, true);
}

// If one of several player colliders leaves, the door flag drops until the next Stay call from
// another sets it again.
void automaticSlidingDoorSystem::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    if (Animator* a = automaticSlidingDoor_Animator.Get()) a->SetBool(kDoorParameter, false);
}

// ---- markerMovements ----

void markerMovements::Describe(FieldVisitor& v) {
    v.Field("markerIcon", markerIcon);
    v.Field("markerArrow", markerArrow);
    v.Field("startpos1", startpos1);
    v.Field("startpos2", startpos2);
    v.Field("speed", speed);
}

void markerMovements::Start() {
    // Replaces any value set in the scene, so the arrow's placed position is one end of its path.
    if (GameObject* arrow = markerArrow.Get()) startpos1 = arrow->transform().position();
}

void markerMovements::Update() {
    if (GameObject* icon = markerIcon.Get()) icon->transform().Rotate({0, 0, 1});
    GameObject* arrow = markerArrow.Get();
    if (!arrow) return;
    Transform& t = arrow->transform();
    t.Rotate({0, -1, 0});
    // MoveTowards does not overshoot, so the arrow lands on the goal and the equality test below
    // can succeed.
    t.SetPosition(math::MoveTowards(t.position(), startpos1, speed * world().time().deltaTime()));
    // Starting on startpos1 swaps at once, so the arrow heads for startpos2
    // first and then shuttles between the two ends.
    if (SamePoint(t.position(), startpos1)) startpos1 = startpos2;
    // Completes the swap by storing the end just reached. With the arrow placed at height 2 and
    // startpos2 at 3, the first frame makes the goal 3 and the other end 2; on reaching 3 they
    // swap back. Without this line both would stay 3 and the arrow would stop there.
    if (SamePoint(startpos1, startpos2)) startpos2 = t.position();
}

// ---- VehiclePersonalizedSettingsView ----

void VehiclePersonalizedSettingsView::Describe(FieldVisitor& v) {
    v.Field("PersonalizedSettingsView_Text", PersonalizedSettingsView_Text);
}

void VehiclePersonalizedSettingsView::Awake() {
    // A component that does not become the instance skips the size check.
    if (!RegisterInstance(this)) return;
    if (PersonalizedSettingsView_Text.size() < kSlotCount)
        Log::Error(std::string(kTypeName) + " on '" + gameObject().Path() + "': PersonalizedSettingsView_Text has " +
                   std::to_string(PersonalizedSettingsView_Text.size()) + " entries, needs " +
                   std::to_string(kSlotCount));
}

// A short list still serves the entries it has: with five, slots 0 to 4 work and 5 to 7 give
// nullptr.
ui::Text* VehiclePersonalizedSettingsView::Slot(size_t index) const {
    return index < PersonalizedSettingsView_Text.size() ? PersonalizedSettingsView_Text[index].Get() : nullptr;
}

}  // namespace cordon::game
