/*
 * Runs a cycle of load, hold, show and load again over a single advert pointer. Awake picks the ad
 * unit and starts the SDK, whose callback requests the first load; OnAdLoaded takes the result and
 * hooks its events, and the close or failure of a showing leads back to LoadInterstitialAd.
 * Callbacks given to the SDK go through WhileAlive because they can arrive after the component is
 * gone.
 */
#include "game/ads/InterstitialADManager.h"

#include <utility>

#include "game/ads/AdUnits.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Alive.h"

namespace cordon::game {

void InterstitialADManager::Describe(FieldVisitor& v) {
    v.Field("_interstitialAd_Android", _interstitialAd_Android);
    v.Field("_interstitialAd_IOS", _interstitialAd_IOS);
    v.Field("_interstitialAd_Test_Android", _interstitialAd_Test_Android);
    v.Field("_interstitialAd_Test_IOS", _interstitialAd_Test_IOS);
    v.Field("_testAd", _testAd);
    v.Method("ShowInterstitialAd", this, &InterstitialADManager::ShowInterstitialAd);
    v.Method("LoadInterstitialAd", this, &InterstitialADManager::LoadInterstitialAd);
}

void InterstitialADManager::Awake() {
    RegisterInstance(this);
    // The unit must be chosen before Initialize, since the load started from its callback passes
    // _adUnitId on.
    _adUnitId = ChooseAdUnit(world(), "interstitial", _testAd, _interstitialAd_Android, _interstitialAd_Test_Android);
    world().System<ads::AdsService>().Initialize(WhileAlive(this, [this] { LoadInterstitialAd(); }));
}

void InterstitialADManager::OnDestroy() {
    DropAdvert();
    ClearInstance(this);
}

void InterstitialADManager::OnApplicationPause(bool paused) {
    // The showing ended without its closed event; no load starts here.
    if (!paused && _isInterstitialShowing) _isInterstitialShowing = false;
}

void InterstitialADManager::ShowInterstitialAd() {
    if (_isInterstitialShowing) return;
    if (HoldsShowableAd()) _interstitialAd->Show();
}

void InterstitialADManager::LoadInterstitialAd() {
    DropAdvert();
    world().System<ads::AdsService>().LoadInterstitialAd(
        _adUnitId, ads::AdRequest{},
        WhileAlive(this, [this](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            OnAdLoaded(std::move(ad), std::move(error));
        }));
}

void InterstitialADManager::OnAdLoaded(std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
    if (!ad || error) return;
    // A second load in flight may land after the first: keep the newest and
    // let the SDK forget the one it replaces.
    DropAdvert();
    _interstitialAd = std::move(ad);
    // Needs _interstitialAd already set, as it subscribes on that pointer; without these handlers
    // the showing flag would not rise and no reload would follow a close.
    RegisterInterstitialEvents();
    StartRoutine(InvokeNextFrame());
}

void InterstitialADManager::RegisterInterstitialEvents() {
    _interstitialAd->OnAdFullScreenContentOpened.Add(WhileAlive(this, [this] { _isInterstitialShowing = true; }));
    _interstitialAd->OnAdFullScreenContentClosed.Add(WhileAlive(this, [this] { OnShowingEnded(); }));
    _interstitialAd->OnAdFullScreenContentFailed.Add(
        WhileAlive(this, [this](const ads::AdError&) { OnShowingEnded(); }));
}

// Serves both a close and a failed showing. The reload also destroys the used advert, because
// LoadInterstitialAd begins with DropAdvert.
void InterstitialADManager::OnShowingEnded() {
    _isInterstitialShowing = false;
    LoadInterstitialAd();
}

void InterstitialADManager::DropAdvert() {
    if (!_interstitialAd) return;
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// The advert is not checked again after the wait, so a listener has to test HoldsShowableAd
// itself.
Routine InterstitialADManager::InvokeNextFrame() {
    co_await NextFrame();
    if (!OnInterstitialReady.Empty()) OnInterstitialReady.Raise();
}

}  // namespace cordon::game
