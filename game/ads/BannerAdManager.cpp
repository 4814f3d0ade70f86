/*
 * Runs the banner as a cycle of build, load and retry. The SDK's start-up callback schedules the
 * first build; each build discards the old view, connects the new view's events and loads it. A
 * failed load leads to a delayed load on the same view, while a size change leads to a whole new
 * build. The retry count and the force-hide flag belong to the manager and not to the view, so
 * both carry over from one build to the next.
 */
#include "game/ads/BannerAdManager.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdUnits.h"
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/core/Alive.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace cordon::game {

namespace {
constexpr float kBuildDelay = 0.5f;
constexpr float kMaxRetryDelay = 30.0f;
}  // namespace

void BannerAdManager::Describe(FieldVisitor& v) {
    // The names must stay in the order of the enum's values, Top 0 and Bottom 1.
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
    v.Method("CreateAnchoredAdaptiveBanner", this, &BannerAdManager::CreateAnchoredAdaptiveBanner);
    // Invoke and CancelInvoke refer to this method by the same string, so a rename has to change
    // all of them.
    v.Method("RetryLoad", this, &BannerAdManager::RetryLoad);
    v.Method("DestroyBanner", this, &BannerAdManager::DestroyBanner);
}

void BannerAdManager::Awake() {
    // A second copy gives up its registration but still starts its own SDK
    // session, as every copy does; it goes at the frame's end.
    RegisterInstance(this);
    _adUnitId = ChooseAdUnit(world(), "banner", _testAd, _bannerAd_Android, _bannerAd_Test_Android);
    world().System<ads::AdsService>().Initialize(
        WhileAlive(this, [this] { Invoke("CreateAnchoredAdaptiveBanner", kBuildDelay); }));
    _bannerRetryCount = 0;
    if (ui::RectTransform* rect = GetComponent<ui::RectTransform>()) {
        _rect.Reset(rect);
        _sizeToken = rect->onSizeChanged.Add(WhileAlive(this, [this](Vector2 size) { OnRectSizeChanged(size); }));
    }
}

void BannerAdManager::OnDestroy() {
    // The rectangle may already be gone at this point; then the handle is empty and there is
    // nothing to unsubscribe from.
    if (ui::RectTransform* rect = _rect.Get()) rect->onSizeChanged.Remove(_sizeToken);
    DestroyBanner();
    ClearInstance(this);
}

void BannerAdManager::HideBanner() {
    _forceHideBanner = true;
    if (_bannerView) _bannerView->Hide();
}

void BannerAdManager::ShowBanner() {
    _forceHideBanner = false;
    if (_bannerView) _bannerView->Show();
}

void BannerAdManager::CreateAnchoredAdaptiveBanner() {
    // Every build starts by removing the previous view, so the manager holds at most one.
    DestroyBanner();
    auto& sdk = world().System<ads::AdsService>();
    // The width comes from the device's safe area, not from the rectangle whose size change may
    // have caused this build.
    const ads::AdSize size = sdk.AnchoredAdaptiveSize(sdk.GetDeviceSafeWidth());
    const ads::AdPosition position =
        _bannerPosition == BannerPosition::Bottom ? ads::AdPosition::Bottom : ads::AdPosition::Top;
    _bannerView = sdk.CreateBannerView(_adUnitId, size, position);
    // Connected before the load starts, so that its outcome cannot arrive unheard.
    RegisterBannerEvents();
    LoadBanner();
    // A new view knows nothing of an earlier HideBanner, so the request is applied again here.
    if (_forceHideBanner) _bannerView->Hide();
}

void BannerAdManager::RegisterBannerEvents() {
    _bannerView->OnBannerAdLoaded.Add(WhileAlive(this, [this] { _bannerRetryCount = 0; }));
    _bannerView->OnBannerAdLoadFailed.Add(WhileAlive(this, [this](const ads::AdError&) { ScheduleRetry(); }));
}

void BannerAdManager::LoadBanner() {
    if (!_bannerView) return;
    ResetRetryIfInternetChanged();
    _bannerView->LoadAd(ads::AdRequest{});
}

void BannerAdManager::ResetRetryIfInternetChanged() {
    const bool reachable = world().System<Application>().internetReachability() != NetworkReachability::NotReachable;
    // Only the change from offline to online clears the count. Clearing it whenever the network is
    // up would keep the retry limit from ever being reached. The state is sampled when a load
    // starts, not watched in between, and it begins as available, so a first load online is no
    // change.
    if (reachable && !_wasInternetAvailable) _bannerRetryCount = 0;
    _wasInternetAvailable = reachable;
}

void BannerAdManager::ScheduleRetry() {
    if (_bannerRetryCount >= _maxBannerRetry) return;
    const int n = _bannerRetryCount++;
    // The exponent is the count before the increase, so the first wait is the base delay itself.
    // With a base of 2 s the waits are 2, 4, 8 and 16 s, then 30 s instead of 32.
    const float delay = std::min(_baseRetryDelay * std::pow(2.0f, static_cast<float>(n)), kMaxRetryDelay);
    // Removes a retry that is still waiting, so failures in quick succession leave one pending
    // load.
    CancelInvoke("RetryLoad");
    Invoke("RetryLoad", delay);
}

void BannerAdManager::RetryLoad() {
    // The view may have been destroyed during the delay; a retry never builds a new one.
    if (_bannerView) LoadBanner();
}

void BannerAdManager::DestroyBanner() {
    if (!_bannerView) return;
    // The pointer is shared, so releasing it alone need not end the view; it is told to end first.
    _bannerView->Destroy();
    _bannerView.reset();
}

void BannerAdManager::OnRectSizeChanged(Vector2) {
    // A force-hidden banner keeps its old width until it is built again.
    if (gameObject().activeInHierarchy() && !_forceHideBanner) CreateAnchoredAdaptiveBanner();
}

}  // namespace cordon::game
