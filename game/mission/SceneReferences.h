#pragma once
// The mission's registry of the officer's and the vehicle's objects. Other
// mission scripts reach them here instead of searching the scene. The officer
// half is filled when the registry is created; the vehicle half when a
// vehicle is spawned (its SceneReferencesVehicle asks for it), which is why
// the registry must be created before GameManager.
//
// Nothing is checked: the scene must provide every object, tag and component
// named here ("GasGrenadeControl" only on vehicles with bZptDriveActive).

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

#include "platform/audio/AudioSource.h"

#include "game/vehicle/GasGrenadeControl.h"
#include "game/vehicle/PlayerCharacterDamageReceiverManager.h"
#include "game/vehicle/ThirdPersonUserControl.h"
#include "game/vehicle/VehicleCameraSwitcher.h"
#include "game/vehicle/VehicleMovementControlV2.h"

namespace cordon::game {

class SceneReferences : public Component, public Singleton<SceneReferences> {
    CORDON_COMPONENT(SceneReferences)
public:
    // Officer
    Handle<GameObject> CharacterLookAt;  // "ActivistPoliceTarget_Object"
    Handle<GameObject> PlayerCharacter;  // tag "RPMalePlayer"
    Handle<GameObject> DetentionTarget;  // "ActivistDetentionTarget_Object"
    Handle<game::ThirdPersonUserControl> ThirdPersonUserControl;
    Handle<game::PlayerCharacterDamageReceiverManager> PlayerCharacterDamageReceiverManager;
    Handle<GameObject> SirenSoundsManager;  // tag "SirenSoundsManager"
    Handle<AudioListener> PlayerCharacterAudioListener;

    // Vehicle
    Handle<GameObject> VehicleLookAt;                                 // "ActivistVehicleTarget_Object"
    Handle<GameObject> PlayerVehicle;                                 // tag "PlayerVehicle"
    Handle<game::VehicleMovementControlV2> VehicleMovementControlV2;  // on tag "DriveVehicle"
    Handle<game::VehicleCameraSwitcher> VehicleCameraSwitcher;        // on tag "VehicleCameraSwitcher"
    Handle<AudioListener> PlayerVehicleAudioListener;
    Handle<game::GasGrenadeControl> GasGrenadeControl;  // gas-grenade vehicles only

    void Awake() override;
    void OnDestroy() override { ClearInstance(this); }

    void CacheReferencesPlayerCharacter();
    void CacheReferencesPlayerVehicle();
};

// On every vehicle template: fills the vehicle half of the registry the
// moment the vehicle is spawned.
class SceneReferencesVehicle : public Component {
    CORDON_COMPONENT(SceneReferencesVehicle)
public:
    void Awake() override;
};

}  // namespace cordon::game
