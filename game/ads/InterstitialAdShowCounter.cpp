/*
 * Decides when an interstitial is due and leaves loading and showing to InterstitialADManager,
 * which is looked up afresh at each tick or attempt and may be absent. The mission counter is
 * driven by its own routine, which calls Tick, and by the static rewarded event, which can
 * lengthen the wait. The main menu counter is driven by Start and, if no attempt was made there,
 * by the manager's ready event; its count is kept in the preferences between openings.
 */
#include "game/ads/InterstitialAdShowCounter.h"

#include "game/ads/InterstitialADManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PrefsKeys.h"
#include "platform/app/Application.h"
#include "platform/core/Alive.h"
#include "platform/core/Math.h"
#include "platform/prefs/PrefsService.h"

namespace cordon::game {

namespace {
constexpr float kTickSeconds = 1.0f;
constexpr float kMainMenuShowDelay = 1.0f;

bool Online(World& world) {
    return world.System<Application>().internetReachability() != NetworkReachability::NotReachable;
}

// The mission's end and every death freeze the countdown.
bool MissionHalted(const LevelManager& level) {
    return level.PlayerCharacterDied || level.PlayerVehicleDied || level.ActivistDied || level.MissionCompleted() ||
           level.MissionFaied();
}
}  // namespace

// ---------------------------------------------------------------- mission

void InterstitialAdShowCounter::Describe(FieldVisitor& v) {
    v.Field("_interstitialAdShowMaxTime", _interstitialAdShowMaxTime);
    v.Field("_rewardedBonusTime", _rewardedBonusTime);
    v.Method("StartInterstitialTimer", this, &InterstitialAdShowCounter::StartInterstitialTimer);
    v.Method("TryAddRewardedBonus", this, &InterstitialAdShowCounter::TryAddRewardedBonus);
}

void InterstitialAdShowCounter::Start() {
    _interstitialAdShowTime = _interstitialAdShowMaxTime;
    StartInterstitialTimer();
}

// The event is static and outlives this component, so each Add needs its Remove in OnDisable. The
// flag stops a second Add from overwriting the token, which would leave the first handler
// impossible to remove.
void InterstitialAdShowCounter::OnEnable() {
    if (_subscribed) return;
    _rewardedToken = RewardedAdManager::OnRewardedCompleted.Add(
        WhileAlive(this, [this](RewardedAdManager::RewardType type) { OnRewardedFinished(type); }));
    _subscribed = true;
}

void InterstitialAdShowCounter::OnDisable() {
    if (!_subscribed) return;
    RewardedAdManager::OnRewardedCompleted.Remove(_rewardedToken);
    _subscribed = false;
}

void InterstitialAdShowCounter::StartInterstitialTimer() {
    // Without this stop a restart would leave two loops ticking, and the countdown would run at
    // double speed.
    StopRoutine(_interstitialTimerRoutine);
    _interstitialAdShowTime = _interstitialAdShowMaxTime;
    _interstitialTimerRoutine = StartRoutine(InterstitialTimerRoutine());
}

Routine InterstitialAdShowCounter::InterstitialTimerRoutine() {
    while (true) {
        Tick();
        co_await WaitForSeconds(kTickSeconds);
    }
}

// A missing LevelManager or InterstitialADManager does not halt the countdown. With a maximum of
// 60 the first tick leaves 59 and the 60th reaches 0, after 59 waits.
void InterstitialAdShowCounter::Tick() {
    if (!Online(world())) return;
    LevelManager* level = LevelManager::Instance();
    InterstitialADManager* ads = InterstitialADManager::Instance();
    const bool halted = (level && MissionHalted(*level)) || (ads && ads->IsInterstitialShowing());
    if (!halted)
        _interstitialAdShowTime = math::Clamp(_interstitialAdShowTime - 1.0f, 0.0f, _interstitialAdShowMaxTime);
    if (_interstitialAdShowTime > 0) return;
    _interstitialAdShowTime = _interstitialAdShowMaxTime;
    if (ads && !ads->IsInterstitialShowing() && ads->HoldsShowableAd()) ads->ShowInterstitialAd();
}

void InterstitialAdShowCounter::OnRewardedFinished(RewardedAdManager::RewardType rewardType) {
    using RewardType = RewardedAdManager::RewardType;
    if (rewardType == RewardType::WaterFilling || rewardType == RewardType::AmmunitionLoading) TryAddRewardedBonus();
}

// With a bonus of 30 and a maximum of 100, 20 becomes 50 while 31 stays 31; with a maximum of 40,
// 20 is held to 40.
void InterstitialAdShowCounter::TryAddRewardedBonus() {
    if (_interstitialAdShowTime <= _rewardedBonusTime)
        _interstitialAdShowTime =
            math::Clamp(_interstitialAdShowTime + _rewardedBonusTime, 0.0f, _interstitialAdShowMaxTime);
}

// ---------------------------------------------------------------- main menu

void InterstitialAdShowCounter_MainMenu::Describe(FieldVisitor& v) {
    v.Field("_openSceneMaxValue", _openSceneMaxValue);
    v.Method("TryShowInterstitial", this, &InterstitialAdShowCounter_MainMenu::TryShowInterstitial);
    v.Method("ResetOpenSceneCounter", this, &InterstitialAdShowCounter_MainMenu::ResetOpenSceneCounter);
}

void InterstitialAdShowCounter_MainMenu::Start() {
    auto& prefs = Prefs(world());
    const int stored = prefs.GetInt(keys::kOpenSceneCurrentValue, keys::kOpenSceneCurrentValueDefault);
    // min(stored + 1, max) without the overflow of a corrupt huge count.
    _openSceneCurrentValue = stored < _openSceneMaxValue ? stored + 1 : _openSceneMaxValue;
    // With a maximum of 3, a stored 2 makes this opening the third, which qualifies, and a stored
    // 9 is brought down to 3.
    prefs.SetInt(keys::kOpenSceneCurrentValue, _openSceneCurrentValue);
    TryShowInterstitial();
    // An interstitial that loads later gets the same test, unless this
    // opening has already made its one attempt.
    if (_attempted) return;
    if (InterstitialADManager* ads = InterstitialADManager::Instance()) {
        // Remembers which manager issued the token, so that Unsubscribe removes it from that one
        // and not from whichever is the current instance by then.
        _readySource.Reset(ads);
        _readyToken = ads->OnInterstitialReady.Add(WhileAlive(this, [this] { TryShowInterstitial(); }));
    }
}

void InterstitialAdShowCounter_MainMenu::OnDestroy() { Unsubscribe(); }

void InterstitialAdShowCounter_MainMenu::Unsubscribe() {
    if (InterstitialADManager* ads = _readySource.Get()) ads->OnInterstitialReady.Remove(_readyToken);
    _readySource.Reset();
}

void InterstitialAdShowCounter_MainMenu::TryShowInterstitial() {
    if (_openSceneCurrentValue < _openSceneMaxValue || !Online(world())) return;
    InterstitialADManager* ads = InterstitialADManager::Instance();
    if (!ads || ads->IsInterstitialShowing() || !ads->HoldsShowableAd()) return;
    // Start reads this after its direct call: the Unsubscribe below has nothing to remove at that
    // point, so only the flag keeps Start from subscribing afterwards.
    _attempted = true;
    StartRoutine(ShowInterstitialWithDelay(kMainMenuShowDelay));
    // A further ready event during the delay would otherwise start a second delayed show.
    Unsubscribe();
}

Routine InterstitialAdShowCounter_MainMenu::ShowInterstitialWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    // The advert or the manager may have gone during the delay, so the tests are repeated. Leaving
    // here keeps the count at the maximum, and the next opening qualifies again.
    InterstitialADManager* ads = InterstitialADManager::Instance();
    if (!ads || ads->IsInterstitialShowing() || !ads->HoldsShowableAd()) co_return;
    ads->ShowInterstitialAd();
    ResetOpenSceneCounter();
}

void InterstitialAdShowCounter_MainMenu::ResetOpenSceneCounter() {
    _openSceneCurrentValue = 0;
    Prefs(world()).SetInt(keys::kOpenSceneCurrentValue, 0);
}

}  // namespace cordon::game
