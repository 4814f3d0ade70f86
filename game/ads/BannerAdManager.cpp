#include "game/ads/BannerAdManager.h"

#include "platform/core/Log.h"

namespace cordon::game {

void BannerAdManager::Describe(FieldVisitor& v) {
    static const EnumNames kPositions{"Top", "Bottom"};
    v.Field("_bannerAd_Android", _bannerAd_Android);
    v.Field("_bannerAd_IOS", _bannerAd_IOS);
    v.Field("_bannerAd_Test_Android", _bannerAd_Test_Android);
    v.Field("_bannerAd_Test_IOS", _bannerAd_Test_IOS);
    v.Enum("_bannerPosition", _bannerPosition, kPositions);
    v.Field("_maxBannerRetry", _maxBannerRetry);
    v.Field("_baseRetryDelay", _baseRetryDelay);
    v.Field("_testAd", _testAd);
    v.Method("HideBanner", this, &BannerAdManager::HideBanner);
    v.Method("ShowBanner", this, &BannerAdManager::ShowBanner);
}

void BannerAdManager::Awake() {
    // A second copy gives up its registration but still picks its unit, as
    // every copy starts its own SDK session.
    RegisterInstance(this);
    _adUnitId = _testAd ? _bannerAd_Test_Android : _bannerAd_Android;
    _bannerRetryCount = 0;
}

void BannerAdManager::HideBanner() { _forceHideBanner = true; }

void BannerAdManager::ShowBanner() { _forceHideBanner = false; }

}  // namespace cordon::game
