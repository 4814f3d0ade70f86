#pragma once
// The water cannon's tank and jet. The shot button toggles the spray; the
// tank drains at a constant rate while spraying; once empty the shot button
// is locked while the tank refills by itself behind a refill panel with a bar
// and the remaining time. A water-refill reward (LevelManager's
// WaterFillingRewardedAdActive) fills a running refill at its next step, or
// the next refill at its first step when it arrived while none was running.
//
// What the water does is decided by the activists and fires: they see the
// contact volumes under _waterTrigger and count a contact only while
// GamePlayButtonActionHandler::bShot is on. This component switches the jet
// (emission 0 or 3000 per second), its sound and its hit volume together.
//
// Subscribes before its first frame (the mission singletons must be
// registered by then) and unsubscribes when destroyed.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include "platform/fx/ParticleSystem.h"

namespace cordon::game {

class WaterControl : public Component {
    CORDON_COMPONENT(WaterControl)
public:
    enum class WaterState : int32_t { Idle = 0, Shooting = 1, Filling = 2 };
    static const EnumNames& WaterStateNames();

    static constexpr float kJetRate = 3000.0f;  // particles per second while spraying
    static constexpr float kFillStep = 0.1f;    // seconds between refill steps

    WaterState _state = WaterState::Idle;
    Handle<ParticleSystem> _waterPS;
    Handle<GameObject> _waterTrigger;
    Handle<GameObject> _waterSound;
    float _waterMaxCapacity = 0;
    float _waterCapacity = 0;  // the scene value is the contents at mission start
    float _waterReductionDuration = 0;
    float _waterFillingDuration = 0;
    float _waterReductionRate = 0;  // litres per second while spraying
    float _waterFillingRate = 0;    // litres per second while refilling
    // Countdown to the next rewrite of the timer text, in frame time; kept
    // from one refill to the next.
    float _timerCooldown = 0;
    float _timerInterval = 0.2f;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void OnShotToggled(bool isOn);
    void OnWaterFillingPanelToggled(bool show);
    void OnMissionEnd();

    void StartShooting();
    void StopShooting();
    void DisableWaterEffects();
    void StartFilling();
    void OnWaterChanged();
    void UpdateTimerText(float TimeInSeconds);

    bool IsShootRoutineRunning() const { return _shootRoutine.IsRunning(); }
    bool IsFillRoutineRunning() const { return _fillRoutine.IsRunning(); }

private:
    Routine ShootWaterRoutine();
    Routine FillWaterRoutine();
    void SetShotButtonInteractable(bool interactable);
    void SetJetRate(float rate);

    RoutineHandle _shootRoutine;
    RoutineHandle _fillRoutine;
    bool _subscribed = false;
};

}  // namespace cordon::game
