/*
 * Adds the advert and consent component types to the registry that the caller passes in; it keeps
 * no state of its own, so the caller decides which registry knows them and when.
 */
#include "game/ads/GameAdsModule.h"

#include "game/ads/BannerAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/InterstitialADManager.h"
#include "game/ads/InterstitialAdShowCounter.h"
#include "game/ads/RewardedAdManager.h"
#include "platform/core/Registry.h"

namespace cordon::game {

void RegisterGameAdsComponents(ComponentRegistry& registry) {
    registry.Register<BannerAdManager>();
    registry.Register<RewardedAdManager>();
    registry.Register<InterstitialADManager>();
    registry.Register<InterstitialAdShowCounter>();
    registry.Register<InterstitialAdShowCounter_MainMenu>();
    registry.Register<ConsentManager>();
}

}  // namespace cordon::game
