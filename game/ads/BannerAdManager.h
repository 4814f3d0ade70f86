#pragma once
// The scene's banner advert. The mission forces it hidden while playing and
// lets it show on pause, failure and the result panel; whichever of
// HideBanner and ShowBanner came last decides, also for a banner that is only
// built later. Building, loading and retrying the banner through the ads SDK
// come with the SDK wiring; until then the manager keeps the visibility
// request that a banner view will obey.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class BannerAdManager : public Component, public Singleton<BannerAdManager> {
    CORDON_COMPONENT(BannerAdManager)
public:
    enum class BannerPosition : int { Top = 0, Bottom = 1 };

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override { ClearInstance(this); }

    void HideBanner();
    void ShowBanner();

    // The last request: true after HideBanner, false after ShowBanner.
    bool IsForceHidden() const { return _forceHideBanner; }
    const std::string& AdUnitId() const { return _adUnitId; }

private:
    std::string _adUnitId;
    std::string _bannerAd_Android, _bannerAd_IOS, _bannerAd_Test_Android, _bannerAd_Test_IOS;
    BannerPosition _bannerPosition = BannerPosition::Top;
    int _bannerRetryCount = 0;
    int _maxBannerRetry = 0;
    float _baseRetryDelay = 0;
    bool _wasInternetAvailable = true;
    bool _forceHideBanner = false;
    bool _testAd = false;
};

}  // namespace cordon::game
