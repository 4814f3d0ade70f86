#include "game/ads/RewardedAdManager.h"

#include <string>

#include "platform/core/Log.h"

namespace cordon::game {

const EnumNames& RewardedAdManager::RewardTypeNames() {
    static const EnumNames kNames{"None", "WaterFilling", "AmmunitionLoading", "MissionCompleted2xReward",
                                  "DailyReward", "VehicleToken"};
    return kNames;
}

void RewardedAdManager::Awake() { RegisterInstance(this); }

void RewardedAdManager::ShowRewardedAd(RewardType rewardType) { Request(rewardType); }

void RewardedAdManager::ShowRewardedAdDailyReward(RewardType rewardType, std::function<void()> onRewardEarned) {
    _onRewardEarned = std::move(onRewardEarned);
    Request(rewardType);
}

void RewardedAdManager::Request(RewardType rewardType) {
    _pendingReward = rewardType;
    ++_requestCount;
    const std::string* name = RewardTypeNames().NameOf(static_cast<int>(rewardType));
    Log::Info("RewardedAdManager: rewarded advert requested for " +
              (name ? *name : std::to_string(static_cast<int>(rewardType))));
}

}  // namespace cordon::game
