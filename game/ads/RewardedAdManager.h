#pragma once
// Rewarded adverts as the game asks for them: a request names the kind of
// reward. Loading, showing and paying through the ads SDK come with the SDK
// wiring; until then a request is recorded (the last one wins, as a later
// request replaces a pending one) and logged.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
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

    void Awake() override;
    void OnDestroy() override { ClearInstance(this); }

    void ShowRewardedAd(RewardType rewardType);
    void ShowRewardedAdDailyReward(RewardType rewardType, std::function<void()> onRewardEarned);

    // The kind of the request waiting for an advert; None when there is none.
    RewardType PendingReward() const { return _pendingReward; }
    int RequestCount() const { return _requestCount; }
    bool HasPendingCallback() const { return static_cast<bool>(_onRewardEarned); }

private:
    void Request(RewardType rewardType);

    RewardType _pendingReward = RewardType::None;
    std::function<void()> _onRewardEarned;
    int _requestCount = 0;
};

}  // namespace cordon::game
