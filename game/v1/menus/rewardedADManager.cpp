/*
 * Keeps one rewarded advert loaded ahead of time and turns a finished showing into points and,
 * during a mission, a refill. The shared state is the rewarded pointer: loading empties it first,
 * a successful load fills it, and closing the advert starts the next load. The world's audio pause
 * spans the showing, so each path out of it has to lift the pause.
 */
#include "game/v1/menus/rewardedADManager.h"

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Alive.h"
#include "platform/core/Handlers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

namespace {
// The peers are found by these names at run time, which spares this code their headers. A type,
// field or handler renamed over there still compiles here, so the strings must be changed with it.
constexpr std::string_view kSoundsManager = "ShortlandSoundsControlManager";
constexpr std::string_view kShortlandDriving = "ShortlandDriving_bool";
constexpr std::string_view kGrenades = "GasGrenadeShotManager";
constexpr std::string_view kGrenadesRefill = "GasGrenadeLoadShowAD";
constexpr std::string_view kWaterTank = "rcvTomaItemsControls";
constexpr std::string_view kWaterTankRefill = "rcvWaterLoadShowAD";
}  // namespace

void rewardedADManager::Describe(FieldVisitor& v) {
    v.Field("appRewardID", appRewardID);
    v.Field("mainMenuScene", mainMenuScene);
    v.Method("rewardADShow", this, &rewardedADManager::rewardADShow);
    v.Method("LoadRewardedAd", this, &rewardedADManager::LoadRewardedAd);
}

void rewardedADManager::LoadRewardedAd() {
    // The old advert is released before the new request. Until that answers, the pointer is null
    // and a button press takes the not-ready path.
    if (rewarded) {
        rewarded->Destroy();
        rewarded.reset();
    }
    world().System<ads::AdsService>().LoadRewardedAd(
        appRewardID, ads::AdRequest{},
        WhileAlive(this, [this](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
            // A missing advert counts as a failure even without an error, hence the empty message.
            // The pointer stays null and nothing retries by itself; the next button press loads
            // again.
            if (!ad || error) {
                Log::Error("Rewarded yüklenemedi: " + (error ? error->message : std::string()));
                return;
            }
            rewarded = std::move(ad);
            // The audio paused for the advert comes back however it ends:
            // a reward lifts the pause itself, a close without one or a
            // showing that fails must not leave the game silent.
            rewarded->OnAdFullScreenContentClosed.Add(WhileAlive(this, [this] {
                world().System<AudioSystem>().pause = false;
                LoadRewardedAd();
            }));
            rewarded->OnAdFullScreenContentFailed.Add(
                WhileAlive(this, [this](const ads::AdError&) { world().System<AudioSystem>().pause = false; }));
        }));
}

void rewardedADManager::rewardADShow() {
    // The pause is set before Show so that the game is already silent when the advert opens.
    world().System<AudioSystem>().pause = true;
    if (rewarded && rewarded->CanShowAd()) {
        rewarded->Show(WhileAlive(this, [this](const ads::Reward& r) { oyuncuyaOdulVer(r); }));
        return;
    }
    Log::Info("Rewarded reklam hazır değil, yeniden yükleniyor.");
    world().System<AudioSystem>().pause = false;  // nothing is shown
    // This press only starts the load. The advert does not open when it arrives; the player has to
    // press again.
    LoadRewardedAd();
}

// A scene without the peer it needs still gets its points and its sound
// back; the missing peer is reported.
void rewardedADManager::RefillVehicleTool() {
    // With no sounds manager in the scene the flag stays false, and the water tank is the tool
    // refilled.
    bool shortland = false;
    if (Component* sounds = FindComponentByTypeName(world(), kSoundsManager)) {
        if (!v1menu::ReadBoolField(*sounds, kShortlandDriving, shortland))
            Log::Error(std::string(kSoundsManager) + " on '" + sounds->gameObject().Path() + "': no field " +
                       std::string(kShortlandDriving));
    }
    // Type and handler are chosen by the same flag and must stay a pair, since each handler name
    // is looked up on its own component.
    const std::string_view type = shortland ? kGrenades : kWaterTank;
    const std::string_view method = shortland ? kGrenadesRefill : kWaterTankRefill;
    Component* tool = FindComponentByTypeName(world(), type);
    if (!tool) {
        Log::Error("rewardedADManager on '" + gameObject().Path() + "': no " + std::string(type) +
                   " in the scene; nothing refilled");
        return;
    }
    if (!CallHandlerByName(*tool, method))
        Log::Error(std::string(type) + " on '" + tool->gameObject().Path() + "': no handler " + std::string(method) +
                   "; nothing refilled");
}

// The advert's own reward amount is ignored; the constants decide. From 250 stored points, the
// main menu leads to 550 and any other scene to 350.
void rewardedADManager::oyuncuyaOdulVer(const ads::Reward&) {
    int points = kMainMenuReward;
    // The scene name is compared at payment time. The refill runs ahead of the commit and outside
    // it, so it does not depend on whether the points are stored.
    if (world().System<SceneManager>().ActiveSceneName() != mainMenuScene) {
        RefillVehicleTool();
        points = kMissionReward;
    }
    // A commit that fails leaves the points as they were and tells the player so.
    PreferencesStore& prefs = Prefs(world());
    // The old total is read inside the act, right before the sum is written, so it is the current
    // value that grows.
    CommitAct(world(), [&] {
        prefs.SetInt(keys::kMissionPoints, prefs.GetInt(keys::kMissionPoints, keys::kV1IntDefault) + points);
    });
    world().System<AudioSystem>().pause = false;
}

}  // namespace cordon::game
