#pragma once
// Advert scenes built from code, over the ads and consent stand-ins whose
// outcomes each test scripts. Units come from the scene, so the project's
// placeholder units are not needed here.

#include <nlohmann/json.hpp>

#include <string>

#include "game/ads/BannerAdManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/GameAdsModule.h"
#include "game/ads/InterstitialADManager.h"
#include "game/ads/InterstitialAdShowCounter.h"
#include "game/ads/RewardedAdManager.h"
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/consent/ConsentService.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiModule.h"
#include "tests/support/game/SceneFixture.h"
#include "tests/support/game/SceneJson.h"

namespace cordon::game::test {

using json = nlohmann::json;
using RewardType = RewardedAdManager::RewardType;

using cordon::test::Comp;
using cordon::test::Node;

inline json RewardedUnits() {
    return {{"_rewardedAd_Android", "rewarded-live"}, {"_rewardedAd_Test_Android", "rewarded-test"}};
}
inline json InterstitialUnits() {
    return {{"_interstitialAd_Android", "interstitial-live"}, {"_interstitialAd_Test_Android", "interstitial-test"}};
}
inline std::string SceneOf(json objects) { return json{{"objects", std::move(objects)}}.dump(); }

class AdsFixture : public cordon::test::SceneFixture {
protected:
    AdsFixture() {
        ComponentRegistry& r = ComponentRegistry::Global();
        ui::RegisterUiComponents(r);
        RegisterGameAdsComponents(r);
    }

    ads::AdsService& sdk() { return world().System<ads::AdsService>(); }
    consent::ConsentService& consentSdk() { return world().System<consent::ConsentService>(); }
    void SetOnline(bool online) {
        world().System<Application>().SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                     : NetworkReachability::NotReachable);
    }
    // Steps frames until `done` holds, at most `seconds` of game time.
    template <class F>
    bool StepUntil(F done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
};

}  // namespace cordon::game::test
