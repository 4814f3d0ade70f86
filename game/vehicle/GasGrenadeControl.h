#pragma once
// The gas-grenade launcher of the gas-grenade vehicle, on the object tagged
// "GasGrenadeControl" (the scene registry caches it on that vehicle only).
// Each shot request fires one grenade while any is left (a fraction above 0
// still fires) and locks the shot button for 2 s. The shot that empties the
// magazine starts an automatic reload of the whole magazine, shown on a
// loading panel; the button stays locked until the reload ends. A reload
// reward (LevelManager's AmmunitionLoadingRewardedAdActive) fills a running
// reload at its next step, or the next reload at its first step.
//
// The HUD count (icons, number, bar) is written only when _ammoDirty is set:
// after a shot and at every reload step; the scene's HUD must show the
// starting count until the first shot.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include "platform/audio/AudioSource.h"

namespace cordon::game {

class GasGrenadeControl : public Component {
    CORDON_COMPONENT(GasGrenadeControl)
public:
    enum class AmmunitionState : int32_t { Idle = 0, Shooting = 1, Filling = 2 };
    static const EnumNames& AmmunitionStateNames();

    static constexpr float kLoadStep = 0.1f;        // seconds between reload steps
    static constexpr float kShotButtonLock = 2.0f;  // seconds after each shot
    static constexpr float kGrenadeLinearDamping = 1.0f;

    AmmunitionState _state = AmmunitionState::Idle;
    Handle<AudioSource> _shotSound;  // optional
    TemplateRef _gasGrenade;         // must carry a Rigidbody
    Handle<GameObject> _shotPoint;   // launch pose; the impulse goes along its forward axis
    float _shotSpeed = 0;
    int _gasGrenadeMax = 0;
    float _gasGrenadeCurrent = 0;  // grows in fractions while reloading
    float _ammunitionLoadingDuration = 0;
    float _ammunitionLoadingRate = 0;  // grenades per second while reloading
    bool _ammoDirty = false;
    // Kept with the other scene values; no operation reads them.
    float _timerCooldown = 0;
    float _timerInterval = 0.2f;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void OnAmmoShotToggled(bool isOn);
    void OnAmmunitionLoadingPanelToggled(bool show);
    void OnMissionEnd();

    void StartShooting();
    void GasGrenadeShotFunction();
    void MarkAllDirty() { _ammoDirty = true; }
    void ApplyUIChanges();
    void StartFilling();
    void EnableShotButton();

    bool IsLoadingRoutineRunning() const { return _loadingRoutine.IsRunning(); }

private:
    Routine LoadAmmoRoutine();
    void SetShotButtonInteractable(bool interactable);

    RoutineHandle _loadingRoutine;
    bool _subscribed = false;
};

}  // namespace cordon::game
