#pragma once

namespace cordon {
class ComponentRegistry;
}

namespace cordon::game {
// BannerAdManager, RewardedAdManager, InterstitialADManager,
// InterstitialAdShowCounter, InterstitialAdShowCounter_MainMenu, ConsentManager.
void RegisterGameAdsComponents(ComponentRegistry& registry);
}  // namespace cordon::game
