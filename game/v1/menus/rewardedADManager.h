#pragma once
// Version 1's rewarded advert, shown from a button. The reward is 300 mission
// points in "MainMenu"; anywhere else 100 points and an immediate refill of
// the tool of the vehicle being driven (the grenade launcher while the
// Shortland vehicle is driven, else the water tank). The audio is paused from
// the button press until a reward is paid. Every reward report pays: there is
// no once-per-showing guard.

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace cordon::ads {
class RewardedAd;
struct Reward;
}  // namespace cordon::ads

namespace cordon::game {

class rewardedADManager : public Component {
    CORDON_COMPONENT(rewardedADManager)
public:
    static constexpr const char* kMainMenuScene = "MainMenu";
    static constexpr int kMainMenuReward = 300;
    static constexpr int kMissionReward = 100;

    std::string appRewardID = "v1-rewarded-unit";
    // The scene in which a reward pays the menu's points and refills nothing.
    std::string mainMenuScene = kMainMenuScene;
    std::shared_ptr<ads::RewardedAd> rewarded;

    void Describe(FieldVisitor& v) override;
    void Start() override { LoadRewardedAd(); }

    void rewardADShow();
    void oyuncuyaOdulVer(const ads::Reward& reward);
    void LoadRewardedAd();

private:
    void RefillVehicleTool();
};

}  // namespace cordon::game
