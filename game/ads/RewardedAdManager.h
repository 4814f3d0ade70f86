#pragma once
// Rewarded adverts: loads one through the ads SDK, shows it when a requester
// asks, pays the mission's rewards itself when the SDK reports the reward
// (once per showing, however often it is reported), and at the end of the
// following frame raises OnRewardedCompleted and calls the requester's
// callback, through which the daily reward and the garage tokens are paid.
//
// Each scene that offers rewarded adverts holds its own copy; only the
// subscribers of the static event outlive a scene. The SDK's callbacks come
// on the frame thread, as every other handler here does, so the subscriber
// list needs no lock.
//
// A request never reports back: one that finds no advert ready waits for the
// load in flight (or the one it starts); if that load fails it is dropped
// without a word, and the next request starts a fresh load.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"

namespace cordon::game {

class RewardedAdManager : public Component, public Singleton<RewardedAdManager> {
    CORDON_COMPONENT(RewardedAdManager)
public:
    // Stored in scene data and passed by the gameplay buttons: the numbers stay.
    enum class RewardType : int32_t {
        None = 0,
        WaterFilling = 1,
        AmmunitionLoading = 2,
        MissionCompleted2xReward = 3,
        DailyReward = 4,
        VehicleToken = 5,
    };
    static const EnumNames& RewardTypeNames();

    // Raised once per paid reward, a frame after the grant, before the
    // requester's callback. Shared by every copy in every scene.
    static inline Event<RewardType> OnRewardedCompleted;

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Ignored while an advert is on screen; otherwise the type is stored (the
    // last request before a showing wins) and the advert shown now or as soon
    // as a load succeeds.
    void ShowRewardedAd(RewardType rewardType);
    // Replaces the stored callback first, also while an advert is on screen,
    // then asks as ShowRewardedAd does. The callback runs only for a paid
    // showing.
    void ShowRewardedAdDailyReward(RewardType rewardType, std::function<void()> onRewardEarned);
    bool IsRewardedAdReady() const;
    bool IsRewardedAdShowing() const { return _isRewardedAdShowing; }
    // One load at a time; a held advert is dropped first, ready or not.
    void LoadRewardedAd();
    // The reward handler handed to the SDK with every show.
    void OnUserEarnedReward(const ads::Reward& reward);

    // The type of the last accepted request, None once its reward was
    // dispatched.
    RewardType PendingReward() const { return _currentRewardType; }
    // Every request received, the ignored ones included.
    int RequestCount() const { return _requestCount; }
    bool HasPendingCallback() const { return static_cast<bool>(_onRewardEarned); }
    bool IsShowPending() const { return _pendingShow; }
    bool IsLoading() const { return _isLoading; }
    bool HoldsAdvert() const { return _rewardedAd != nullptr; }
    const std::string& AdUnitId() const { return _adUnitId; }

private:
    void OnAdLoaded(std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error);
    void Show();
    void OnShowingEnded(const ads::RewardedAd* ad);
    void DropAdvert();
    // Puts the advert that was shown aside instead of destroying it, so that
    // its reward report still arrives whatever order the resume, the reward
    // and the close come in; it is destroyed at the end of the next frame.
    void RetireShownAdvert();
    void PayShowing(std::uint64_t showing);
    Routine DropRetiredAfterAFrame(std::shared_ptr<ads::RewardedAd> ad);
    void GrantMissionReward();
    Routine InvokeRewardNextFrame();

    RewardType _currentRewardType = RewardType::None;
    std::function<void()> _onRewardEarned;
    std::shared_ptr<ads::RewardedAd> _rewardedAd;
    std::shared_ptr<ads::RewardedAd> _retiredAd;
    std::string _adUnitId;
    std::string _rewardedAd_Android, _rewardedAd_IOS, _rewardedAd_Test_Android, _rewardedAd_Test_IOS;
    bool _testAd = false;
    bool _pendingShow = false;
    bool _isLoading = false;
    // Each showing has its number; one that paid is not paid again, also
    // when its report comes after its close or after a resume.
    std::uint64_t _showing = 0;
    std::uint64_t _paidShowing = 0;
    bool _isRewardedAdShowing = false;
    // From our show call until the showing ends: the SDK's opened event comes
    // a frame later, and frames go on while an advert is up here, so the
    // delayed first load must not drop an advert that is being shown.
    bool _showCalled = false;
    int _requestCount = 0;
};

}  // namespace cordon::game
