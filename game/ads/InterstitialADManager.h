#pragma once
// The scene's interstitial advert: keeps one loaded through the ads SDK,
// tells listeners a frame after one has loaded (OnInterstitialReady), tracks
// whether one is on screen and shows it on request. A failed load is not
// retried: the scene stays without an interstitial until it is loaded again.
// The pacing lives in the counters (InterstitialAdShowCounter.h).

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class InterstitialADManager : public Component, public Singleton<InterstitialADManager> {
    CORDON_COMPONENT(InterstitialADManager)
public:
    // Raised one frame after an interstitial has loaded. One thread raises
    // and subscribes, and raising goes over a snapshot, so a handler may
    // unsubscribe itself.
    Event<> OnInterstitialReady;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Nothing while one is on screen; nothing is remembered when none can be
    // shown.
    void ShowInterstitialAd();
    bool CanShowInterstitial() const { return !_isInterstitialShowing && HoldsShowableAd(); }
    bool IsInterstitialShowing() const { return _isInterstitialShowing; }
    // Held and the SDK says it can be shown, whether or not one is on screen.
    bool HoldsShowableAd() const { return _interstitialAd && _interstitialAd->CanShowAd(); }
    // Drops a held interstitial first; a second load in flight is not
    // guarded against.
    void LoadInterstitialAd();

    const std::string& AdUnitId() const { return _adUnitId; }

private:
    void OnAdLoaded(std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error);
    void RegisterInterstitialEvents();
    void OnShowingEnded();
    void DropAdvert();
    Routine InvokeNextFrame();

    std::shared_ptr<ads::InterstitialAd> _interstitialAd;
    std::string _adUnitId;
    std::string _interstitialAd_Android, _interstitialAd_IOS, _interstitialAd_Test_Android, _interstitialAd_Test_IOS;
    bool _testAd = false;
    bool _isInterstitialShowing = false;
};

}  // namespace cordon::game
