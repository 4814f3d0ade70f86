/*
 * Fills a shared registry of scene objects in two steps, searching the world by name and by tag.
 * The officer half is filled in the registry's own Awake; the vehicle half waits until a spawned
 * vehicle's SceneReferencesVehicle wakes and calls CacheReferencesPlayerVehicle on the registered
 * instance. The registry therefore has to wake before the vehicle does.
 */
#include "game/mission/SceneReferences.h"

#include "game/Tags.h"
#include "game/vehicle/GasGrenadeControl.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cordon::game {

namespace {
// Passes a failed search through as null, so the searches below can be nested in it without a
// check in between.
template <class T>
T* ComponentOn(GameObject* obj) {
    return obj ? obj->GetComponent<T>() : nullptr;
}
}  // namespace

void SceneReferences::Awake() {
    // An instance that is refused registration stops here and leaves its handles unfilled.
    if (!RegisterInstance(this)) return;
    CacheReferencesPlayerCharacter();
}

void SceneReferences::CacheReferencesPlayerCharacter() {
    World& w = world();
    CharacterLookAt.Reset(w.Find("ActivistPoliceTarget_Object"));
    PlayerCharacter.Reset(w.FindWithTag(tags::kOfficer));
    DetentionTarget.Reset(w.Find("ActivistDetentionTarget_Object"));
    GameObject* character = w.Find("PlayerCharacter");
    // The game:: prefix is needed: inside this class the bare name means the handle member, which
    // hides the type of the same name.
    ThirdPersonUserControl.Reset(ComponentOn<game::ThirdPersonUserControl>(character));
    PlayerCharacterDamageReceiverManager.Reset(ComponentOn<game::PlayerCharacterDamageReceiverManager>(character));
    SirenSoundsManager.Reset(w.FindWithTag(tags::kSirenSoundsManager));
    // Reads the PlayerCharacter handle, so it must stay after the tag search that sets it.
    PlayerCharacterAudioListener.Reset(ComponentOn<AudioListener>(PlayerCharacter.Get()));
}

void SceneReferences::CacheReferencesPlayerVehicle() {
    World& w = world();
    VehicleLookAt.Reset(w.Find("ActivistVehicleTarget_Object"));
    PlayerVehicle.Reset(w.FindWithTag(tags::kPlayerVehicle));
    VehicleMovementControlV2.Reset(ComponentOn<game::VehicleMovementControlV2>(w.FindWithTag(tags::kDriveVehicle)));
    VehicleCameraSwitcher.Reset(ComponentOn<game::VehicleCameraSwitcher>(w.FindWithTag(tags::kVehicleCameraSwitcher)));
    PlayerVehicleAudioListener.Reset(ComponentOn<AudioListener>(PlayerVehicle.Get()));
    // Emptied first, so that a vehicle without bZptDriveActive does not keep the control found for
    // an earlier one.
    GasGrenadeControl.Reset();
    if (VehicleMovementControlV2 && VehicleMovementControlV2->bZptDriveActive)
        GasGrenadeControl.Reset(ComponentOn<game::GasGrenadeControl>(w.FindWithTag(tags::kGasGrenadeControl)));
}

void SceneReferencesVehicle::Awake() {
    SceneReferences* refs = SceneReferences::Instance();
    if (!refs) {
        Log::Error(gameObject().Path() +
                   ": SceneReferencesVehicle: no SceneReferences is registered; it must be created before the "
                   "vehicle is spawned (execution order)");
        return;
    }
    refs->CacheReferencesPlayerVehicle();
}

}  // namespace cordon::game
