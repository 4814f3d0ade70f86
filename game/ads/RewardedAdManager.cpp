#include "game/ads/RewardedAdManager.h"

#include <string>
#include <utility>

#include "game/SceneHelpers.h"
#include "game/ads/AdUnits.h"
#include "game/mission/LevelManager.h"
#include "game/mission/PrefsKeys.h"
#include "game/mission/UIManager.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Alive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsService.h"

namespace cordon::game {

namespace {
// Delayed by game time after the SDK is up, so a paused scene does not load.
constexpr float kFirstLoadDelay = 1.5f;
}  // namespace

const EnumNames& RewardedAdManager::RewardTypeNames() {
    static const EnumNames kNames{"None",        "WaterFilling", "AmmunitionLoading", "MissionCompleted2xReward",
                                  "DailyReward", "VehicleToken"};
    return kNames;
}

void RewardedAdManager::Describe(FieldVisitor& v) {
    v.Field("_rewardedAd_Android", _rewardedAd_Android);
    v.Field("_rewardedAd_IOS", _rewardedAd_IOS);
    v.Field("_rewardedAd_Test_Android", _rewardedAd_Test_Android);
    v.Field("_rewardedAd_Test_IOS", _rewardedAd_Test_IOS);
    v.Field("_testAd", _testAd);
    v.Method("LoadRewardedAd", this, &RewardedAdManager::LoadRewardedAd);
}

void RewardedAdManager::Awake() {
    // A second copy gives up its registration only: it still starts its SDK
    // session, whose callbacks die with the component at the frame's end.
    RegisterInstance(this);
    _adUnitId = ChooseAdUnit(world(), "rewarded", _testAd, _rewardedAd_Android, _rewardedAd_Test_Android);
    world().System<ads::AdsService>().Initialize(
        WhileAlive(this, [this] { Invoke("LoadRewardedAd", kFirstLoadDelay); }));
}

void RewardedAdManager::OnDestroy() {
    DropAdvert();
    if (_retiredAd) _retiredAd->Destroy();
    _retiredAd.reset();
    ClearInstance(this);
}

void RewardedAdManager::OnApplicationPause(bool paused) {
    if (paused || !_isRewardedAdShowing) return;
    // The application is back before the showing's closed event: start over,
    // even over a load still in flight. The advert is only put aside, as its
    // reward and close may still be on their way.
    _pendingShow = false;
    _isLoading = false;
    _isRewardedAdShowing = false;
    _showCalled = false;
    RetireShownAdvert();
    LoadRewardedAd();
}

void RewardedAdManager::ShowRewardedAd(RewardType rewardType) {
    ++_requestCount;
    if (_isRewardedAdShowing) return;
    _currentRewardType = rewardType;
    if (IsRewardedAdReady()) {
        Show();
        return;
    }
    _pendingShow = true;
    LoadRewardedAd();
}

void RewardedAdManager::ShowRewardedAdDailyReward(RewardType rewardType, std::function<void()> onRewardEarned) {
    _onRewardEarned = std::move(onRewardEarned);
    ShowRewardedAd(rewardType);
}

bool RewardedAdManager::IsRewardedAdReady() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

void RewardedAdManager::LoadRewardedAd() {
    if (_isLoading || _showCalled) return;
    _isLoading = true;
    DropAdvert();
    world().System<ads::AdsService>().LoadRewardedAd(
        _adUnitId, ads::AdRequest{},
        WhileAlive(this, [this](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
            OnAdLoaded(std::move(ad), std::move(error));
        }));
}

void RewardedAdManager::OnAdLoaded(std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
    _isLoading = false;
    // Silent and not retried: a waiting request stays marked, and the next
    // request starts the next load.
    if (!ad || error) return;
    _rewardedAd = std::move(ad);
    _rewardedAd->OnAdFullScreenContentOpened.Add(WhileAlive(this, [this] { _isRewardedAdShowing = true; }));
    const ads::RewardedAd* raw = _rewardedAd.get();
    _rewardedAd->OnAdFullScreenContentClosed.Add(WhileAlive(this, [this, raw] { OnShowingEnded(raw); }));
    _rewardedAd->OnAdFullScreenContentFailed.Add(
        WhileAlive(this, [this, raw](const ads::AdError&) { OnShowingEnded(raw); }));
    if (_pendingShow && _rewardedAd->CanShowAd()) {
        _pendingShow = false;
        Show();
    }
}

void RewardedAdManager::Show() {
    _showCalled = true;
    const std::uint64_t showing = ++_showing;
    _rewardedAd->Show(WhileAlive(this, [this, showing](const ads::Reward&) { PayShowing(showing); }));
}

void RewardedAdManager::OnShowingEnded(const ads::RewardedAd* ad) {
    // The close of an advert put aside by a resume: its showing has ended already.
    if (ad != _rewardedAd.get()) return;
    _isRewardedAdShowing = false;
    _pendingShow = false;
    _showCalled = false;
    RetireShownAdvert();
    LoadRewardedAd();
}

void RewardedAdManager::RetireShownAdvert() {
    if (!_rewardedAd) return;
    if (_retiredAd) _retiredAd->Destroy();
    _retiredAd = std::move(_rewardedAd);
    StartRoutine(DropRetiredAfterAFrame(_retiredAd));
}

Routine RewardedAdManager::DropRetiredAfterAFrame(std::shared_ptr<ads::RewardedAd> ad) {
    co_await NextFrame();
    co_await WaitForEndOfFrame();
    if (_retiredAd != ad) co_return;
    _retiredAd->Destroy();
    _retiredAd.reset();
}

void RewardedAdManager::DropAdvert() {
    if (!_rewardedAd) return;
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

void RewardedAdManager::OnUserEarnedReward(const ads::Reward&) { PayShowing(_showing); }

void RewardedAdManager::PayShowing(std::uint64_t showing) {
    if (showing == 0 || showing == _paidShowing) return;  // nothing shown yet, or paid already
    _paidShowing = showing;
    GrantMissionReward();
    StartRoutine(InvokeRewardNextFrame());
}

void RewardedAdManager::GrantMissionReward() {
    if (_currentRewardType != RewardType::WaterFilling && _currentRewardType != RewardType::AmmunitionLoading &&
        _currentRewardType != RewardType::MissionCompleted2xReward)
        return;
    LevelManager* level = LevelManager::Instance();
    if (!level) {
        Log::Error(gameObject().Path() + ": RewardedAdManager: no LevelManager in the scene; the " +
                   *RewardTypeNames().NameOf(static_cast<int>(_currentRewardType)) + " reward is not paid");
        return;
    }
    switch (_currentRewardType) {
        case RewardType::WaterFilling: level->WaterFillingRewardedAdActive = true; break;
        case RewardType::AmmunitionLoading: level->AmmunitionLoadingRewardedAdActive = true; break;
        case RewardType::MissionCompleted2xReward: {
            // Read right before the change: the mission has written its own
            // reward into the wallet since the scene started.
            auto& prefs = Prefs(world());
            // Not stored (a full disk): the button stays, so that the player
            // who was told can try again.
            if (!CommitAct(world(), [&] {
                    const int money = prefs.GetInt(keys::kMoney, keys::kMoneyDefault);
                    prefs.SetInt(keys::kMoney, AddMoneySaturated(money, level->RewardMoney));
                }))
                break;
            if (UIManager* ui = UIManager::Instance())
                SetShown(ui->MissionCompletedRewardedAdButtonObject, false);
            else
                Log::Error(gameObject().Path() +
                           ": RewardedAdManager: no UIManager in the scene; the double-reward "
                           "button stays");
            break;
        }
        default: break;
    }
}

Routine RewardedAdManager::InvokeRewardNextFrame() {
    // Outside the SDK's callback, after the frame in which the advert returned.
    co_await NextFrame();
    co_await WaitForEndOfFrame();
    if (!OnRewardedCompleted.Empty()) OnRewardedCompleted.Raise(_currentRewardType);
    if (_onRewardEarned) {
        // A copy runs, as the callback may hand over a new one while it runs.
        const std::function<void()> callback = _onRewardEarned;
        callback();
    }
    _onRewardEarned = {};
    _currentRewardType = RewardType::None;
}

}  // namespace cordon::game
