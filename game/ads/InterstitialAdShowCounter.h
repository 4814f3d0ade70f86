#pragma once
// Interstitial pacing.
//
// InterstitialAdShowCounter (mission scene): a countdown of game seconds,
// one tick a second, the first at once. It stands still while the officer,
// the vehicle or an activist is dead, once the mission is completed or
// failed, and while an interstitial is on screen, and skips its ticks while
// offline. At 0 it starts over and shows an interstitial if one is ready;
// if none is, that chance is lost. A refill paid by a rewarded advert pushes
// a countdown at or below the bonus back by the bonus.
//
// InterstitialAdShowCounter_MainMenu (main menu): counts the openings of the
// main menu in "OpenSceneCurrentValue", capped at _openSceneMaxValue; an
// opening at the cap shows an interstitial one second after one is ready
// and starts the count again from 0. At most one attempt per opening.

#include "game/ads/RewardedAdManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace cordon::game {

class InterstitialADManager;

class InterstitialAdShowCounter : public Component {
    CORDON_COMPONENT(InterstitialAdShowCounter)
public:
    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Restarts the countdown at its maximum.
    void StartInterstitialTimer();
    // Applies the bonus for the two refill rewards only.
    void OnRewardedFinished(RewardedAdManager::RewardType rewardType);
    // The bonus rule alone: a countdown at or below the bonus gains it,
    // up to the maximum; a longer one is left alone.
    void TryAddRewardedBonus();

    float InterstitialAdShowTime() const { return _interstitialAdShowTime; }

private:
    Routine InterstitialTimerRoutine();
    void Tick();

    float _interstitialAdShowMaxTime = 0;
    float _interstitialAdShowTime = 0;
    float _rewardedBonusTime = 0;
    RoutineHandle _interstitialTimerRoutine;
    Event<RewardedAdManager::RewardType>::Token _rewardedToken = 0;
    bool _subscribed = false;
};

class InterstitialAdShowCounter_MainMenu : public Component {
    CORDON_COMPONENT(InterstitialAdShowCounter_MainMenu)
public:
    void Describe(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void TryShowInterstitial();
    void ResetOpenSceneCounter();

    int OpenSceneCurrentValue() const { return _openSceneCurrentValue; }

private:
    Routine ShowInterstitialWithDelay(float delay);
    void Unsubscribe();

    int _openSceneMaxValue = 0;
    int _openSceneCurrentValue = 0;
    Handle<InterstitialADManager> _readySource;
    Event<>::Token _readyToken = 0;
    bool _attempted = false;
};

}  // namespace cordon::game
