#include "game/ads/GameAdsModule.h"

#include "game/ads/BannerAdManager.h"
#include "game/ads/RewardedAdManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

void RegisterGameAdsComponents(ComponentRegistry& registry) {
    registry.Register<BannerAdManager>();
    registry.Register<RewardedAdManager>();
}

}  // namespace cordon::game
