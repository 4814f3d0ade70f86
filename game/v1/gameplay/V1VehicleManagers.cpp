/*
 * Turns the vehicle's fire drain on and off from trigger callbacks and sets up the two sound
 * managers. A fire volume never subtracts health itself: it only sets playerReduceHealth_bool on
 * the health singleton, and levelManager applies the loss each frame. The sound managers register
 * in Awake and look up their scene objects in Start, so those handles are empty to a reader that
 * comes earlier.
 */
#include "game/v1/gameplay/V1VehicleManagers.h"

#include "game/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// The vehicle physics package's sound container.
constexpr std::string_view kSoundContainer = "All Audio Sources";
}  // namespace

void VehiclesHealthManager::Describe(FieldVisitor& v) {
    v.Field("currentHealth", currentHealth);
    v.Field("rcv_HealthBar_Amount_Image", rcv_HealthBar_Amount_Image);
    v.Field("healthInformation_text", healthInformation_text);
    v.Field("boomSoundEffect", boomSoundEffect);
    v.Field("playerReduceHealth_bool", playerReduceHealth_bool);
}

void rcv_HealthManager::OnTriggerStay(Collider& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    VehiclesHealthManager* health = VehiclesHealthManager::Instance();
    // levelManager clears the flag when it clamps health to 0. Without the test for health above
    // 0, the next contact would set the flag again and the explosion could play a second time.
    if (health && health->currentHealth > 0) health->playerReduceHealth_bool = true;
}

void rcv_HealthManager::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(tags::kPlayer)) return;
    if (VehiclesHealthManager* health = VehiclesHealthManager::Instance()) health->playerReduceHealth_bool = false;
}

void VehicleSoundsControlManager::Describe(FieldVisitor& v) {
    v.Field("waterSound_Object", waterSound_Object);
    v.Field("sirenManager_Object", sirenManager_Object);
}

void VehicleSoundsControlManager::Start() {
    vehicleSoundsControl_Object.Reset(world().Find(kSoundContainer));
    if (GameObject* o = waterSound_Object.Get()) waterSound.Reset(o->GetComponent<AudioSource>());
}

void ShortlandSoundsControlManager::Describe(FieldVisitor& v) {
    v.Field("sirenManager_Object", sirenManager_Object);
    v.Field("ShortlandDriving_bool", ShortlandDriving_bool);
}

void ShortlandSoundsControlManager::Awake() {
    RegisterInstance(this);
    ShortlandDriving_bool = true;
}

void ShortlandSoundsControlManager::Start() { vehicleSoundsControl_Object.Reset(world().Find(kSoundContainer)); }

}  // namespace cordon::game
