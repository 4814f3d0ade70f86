#pragma once
// The scene's banner advert: an anchored adaptive banner as wide as the
// device's safe area, at the top or the bottom of the screen. It is built
// 0.5 s after the ads SDK is up, retries failed loads after a doubling delay
// (capped at 30 s, at most _maxBannerRetry times in a row), starts the count
// afresh when the network comes back, and is built anew when the screen
// rectangle of its object changes size, unless it is force-hidden.
//
// The mission forces it hidden while playing and lets it show on pause,
// failure and the result panel; whichever of HideBanner and ShowBanner came
// last decides, also for a banner that is only built later. Place it on an
// object with a RectTransform, whose size notices drive the rebuild.

#include <memory>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace cordon::ui {
class RectTransform;
}

namespace cordon::game {

class BannerAdManager : public Component, public Singleton<BannerAdManager> {
    CORDON_COMPONENT(BannerAdManager)
public:
    enum class BannerPosition : int { Top = 0, Bottom = 1 };

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void HideBanner();
    void ShowBanner();

    // Internal steps, reached by delayed calls and the SDK's events.
    void CreateAnchoredAdaptiveBanner();
    void LoadBanner();
    void ResetRetryIfInternetChanged();
    void ScheduleRetry();
    void RetryLoad();
    void DestroyBanner();

    // The last request: true after HideBanner, false after ShowBanner.
    bool IsForceHidden() const { return _forceHideBanner; }
    const std::string& AdUnitId() const { return _adUnitId; }
    int BannerRetryCount() const { return _bannerRetryCount; }
    ads::BannerView* BannerView() const { return _bannerView.get(); }

private:
    void RegisterBannerEvents();
    void OnRectSizeChanged(Vector2 size);

    std::shared_ptr<ads::BannerView> _bannerView;
    std::string _adUnitId;
    std::string _bannerAd_Android, _bannerAd_IOS, _bannerAd_Test_Android, _bannerAd_Test_IOS;
    BannerPosition _bannerPosition = BannerPosition::Top;
    int _bannerRetryCount = 0;
    int _maxBannerRetry = 0;
    float _baseRetryDelay = 0;
    bool _wasInternetAvailable = true;
    bool _forceHideBanner = false;
    bool _testAd = false;

    Handle<ui::RectTransform> _rect;
    Event<Vector2>::Token _sizeToken = 0;
};

}  // namespace cordon::game
