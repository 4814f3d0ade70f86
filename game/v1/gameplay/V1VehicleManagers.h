#pragma once
// The version-1 vehicle singletons the other version-1 scripts lean on: the
// vehicle's health (the drain and the texts are levelManager's), a fire's
// damage volume, and the two sound managers. ShortlandSoundsControlManager's
// ShortlandDriving_bool is how version 1 tells the gas-grenade vehicle from
// the water-cannon vehicles; every reader tests Instance() first.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

namespace cordon {
class AudioSource;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class VehiclesHealthManager : public Component, public Singleton<VehiclesHealthManager> {
    CORDON_COMPONENT(VehiclesHealthManager)
public:
    float currentHealth = 100;  // the texts treat 100 as full
    Handle<ui::Image> rcv_HealthBar_Amount_Image;
    Handle<ui::Text> healthInformation_text;
    Handle<AudioSource> boomSoundEffect;
    bool playerReduceHealth_bool = false;  // a fire volume touches the vehicle

    void Describe(FieldVisitor& v) override;
    void Awake() override { RegisterInstance(this); }
};

// A fire's damage volume: switches the drain on while the vehicle (tag
// "Player") stays in it with health left.
class rcv_HealthManager : public Component {
    CORDON_COMPONENT(rcv_HealthManager)
public:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class VehicleSoundsControlManager : public Component, public Singleton<VehicleSoundsControlManager> {
    CORDON_COMPONENT(VehicleSoundsControlManager)
public:
    Handle<GameObject> vehicleSoundsControl_Object;  // "All Audio Sources", found before the first frame
    Handle<GameObject> waterSound_Object;
    Handle<GameObject> sirenManager_Object;
    Handle<AudioSource> waterSound;  // on waterSound_Object, fetched before the first frame

    void Describe(FieldVisitor& v) override;
    void Awake() override { RegisterInstance(this); }
    void Start() override;
};

class ShortlandSoundsControlManager : public Component, public Singleton<ShortlandSoundsControlManager> {
    CORDON_COMPONENT(ShortlandSoundsControlManager)
public:
    Handle<GameObject> vehicleSoundsControl_Object;  // "All Audio Sources", found before the first frame
    Handle<GameObject> sirenManager_Object;
    bool ShortlandDriving_bool = false;  // set at creation; gameManager clears it off the gas-grenade vehicle

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
};

}  // namespace cordon::game
