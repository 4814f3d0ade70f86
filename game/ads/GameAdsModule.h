#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// BannerAdManager, RewardedAdManager.
void RegisterGameAdsComponents(ComponentRegistry& registry);
}  // namespace cordon::game
