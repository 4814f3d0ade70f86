#pragma once
// The version-1 gas-grenade vehicle's launcher: a magazine, one grenade per
// press of the shot button with a 2 s button lock after each shot, the
// magazine bar and count, and the reload panel once the magazine is empty
// (only a rewarded advert refills it). The fired capsule bursts on its first
// impact into a gas cloud that emits for 10 s and is removed after 12 s; the
// cloud's contact volume ("rcv_GasGrenadeContact") deters activists and puts
// out fires.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Singleton.h"

namespace cordon {
class AudioSource;
class ParticleSystem;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class GasGrenadeShotManager : public Component, public Singleton<GasGrenadeShotManager> {
    CORDON_COMPONENT(GasGrenadeShotManager)
public:
    static constexpr float kButtonLockSeconds = 2;

    TemplateRef GasGrenade;  // the capsule; must carry a Rigidbody
    Handle<GameObject> ShotPoint;
    Handle<ui::Button> ShotButton;
    int GasGrenadeMax = 0;
    int GasGrenadeCurrent = 0;
    float GasGrenadeAmountDivision = 1;
    Handle<ui::Image> GasGrenadeBar_Amount_Image;
    Handle<ui::Text> GasGrenadeCurrent_Text;
    Handle<GameObject> GasGrenadeLoadNoStation_Panel;
    Handle<AudioSource> ShotAudioSource;  // on this object, fetched before the first frame
    bool Shot_bool = false;
    bool LoadPanelActive_bool = false;
    float ShotSpeed = 0;

    void Describe(FieldVisitor& v) override;
    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void Update() override;

    void ShotButtonClick() { Shot_bool = !Shot_bool; }
    // The rewarded advert paid out: full magazine, panel down, button usable.
    void GasGrenadeLoadShowAD();
    void FillAmount();
    void ShotButtonInterectableOpen();
    void GasGrenadeShotFunction();
};

// The fired capsule: bursts into GasGrenadeEffect on its first collision.
class GasGrenadeCapsuleCollision : public Component {
    CORDON_COMPONENT(GasGrenadeCapsuleCollision)
public:
    TemplateRef GasGrenadeEffect;

    void Describe(FieldVisitor& v) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool burst_ = false;
};

// The gas cloud: 40 particles a second for 10 s, then removed at 12 s.
class GasGrenadeComponents : public Component {
    CORDON_COMPONENT(GasGrenadeComponents)
public:
    static constexpr float kEmissionRate = 40;
    static constexpr float kEmissionSeconds = 10;
    static constexpr float kLifeSeconds = 12;

    Handle<GameObject> ParticleSystem_Object;
    Handle<ParticleSystem> GasGrenadeParticleSystem;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void GasGrenadeEmissionDeactive();
    void GasGrenadeDestroy();
};

}  // namespace cordon::game
