/*
 * Keeps one interstitial loaded and shows it when a showing is requested or a counted minute falls
 * due. Requests start a routine that waits until the advert can be shown, so loading and showing
 * may finish in either order. Closing a shown advert loads the next one.
 */
#include "game/v1/menus/interstitialADManager.h"

#include "platform/ads/Ads.h"
#include "platform/ads/AdsService.h"
#include "platform/core/Alive.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

namespace {
constexpr float kSecondsPerCountedMinute = 59.0f;
}

void interstitialADManager::Describe(FieldVisitor& v) {
    v.Field("showAD_bool", showAD_bool);
    v.Field("levelName", levelName);
    v.Field("appID", appID);
    v.Method("reklam_goster", this, &interstitialADManager::reklam_goster);
    v.Method("LoadInterstitial", this, &interstitialADManager::LoadInterstitial);
}

void interstitialADManager::Start() {
    LoadInterstitial();
    reklam_goster();
    reklamgosterme1 = 0;
}

bool interstitialADManager::MinuteIsDue(int minute, bool inLevelScene) {
    // Zero is divisible by both periods, so without this test a showing would fall due as soon as
    // the scene starts.
    if (minute == 0) return false;
    return inLevelScene ? minute % 3 == 0 : minute % 2 == 0;
}

void interstitialADManager::Update() {
    if (showAD_bool) {
        saniye += world().time().deltaTime();
        if (saniye > kSecondsPerCountedMinute) {
            saniye = 0;
            ++dakika;
        }
    }
    const bool inLevelScene = world().System<SceneManager>().ActiveSceneName() == levelName;
    // A due minute lasts many frames, so reklamgosterme1 lets only its first frame start a
    // showing. Outside the level scene, minute 2 shows, minute 3 clears the flag and minute 4
    // shows again.
    if (!MinuteIsDue(dakika, inLevelScene)) {
        reklamgosterme1 = 0;
    } else if (reklamgosterme1 == 0) {
        StartRoutine(ReklamiGoster());
        reklamgosterme1 = 1;
        Log::Info("reklam gösterildi");
    }
}

void interstitialADManager::reklam_goster() { StartRoutine(birsaniyesonragoster()); }

Routine interstitialADManager::birsaniyesonragoster() {
    co_await WaitForSeconds(1.0f);
    StartRoutine(ReklamiGoster());
    Log::Info("1 saniye sonra gösterildi.");
}

Routine interstitialADManager::ReklamiGoster() {
    for (;;) {
        // The member is read anew each frame, so a routine that began before the load finished, or
        // across a reload, picks up the current advert.
        if (interstitial && interstitial->CanShowAd()) {
            interstitial->Show();
            co_return;
        }
        co_await NextFrame();
    }
}

void interstitialADManager::LoadInterstitial() {
    // The previous advert is destroyed before the new request, so until the callback delivers
    // another the member is null and waiting routines keep waiting.
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    world().System<ads::AdsService>().LoadInterstitialAd(
        appID, ads::AdRequest{},
        WhileAlive(this, [this](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
            if (!ad || error) {
                Log::Error("Interstitial yüklenemedi: " + (error ? error->message : std::string()));
                return;
            }
            interstitial = std::move(ad);
            // The listener belongs to this one advert, so it is added again for each advert that
            // arrives.
            interstitial->OnAdFullScreenContentClosed.Add(WhileAlive(this, [this] { LoadInterstitial(); }));
        }));
}

}  // namespace cordon::game
