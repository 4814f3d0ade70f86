// Version-1 adverts (start-up and scheduled interstitials, rewarded points
// and refills) and the clock and frame-rate texts.
#include <gtest/gtest.h>

#include "game/mission/PrefsKeys.h"
#include "game/v1/menus/ClockTexts.h"
#include "game/v1/menus/interstitialADManager.h"
#include "game/v1/menus/rewardedADManager.h"
#include "platform/ads/AdsService.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/text/ClockService.h"
#include "tests/game/v1menus/V1Fixture.h"

namespace cordon::game {
namespace {

using ads::AdFormat;

// Runs the version-1 advert managers and the clock and frame-rate texts in small scenes, against
// an adverts service whose loads and showings are scripted. Latency, display time and queued
// outcomes have to be set before the load or showing they concern, since a manager asks for its
// first advert as soon as its scene starts. Results are read from the service's counters, the log,
// the stored mission points and the audio pause flag. The rewarded tests build on the interstitial
// fixture to share its access to the service, and the clock tests stand apart with their own
// scene.
class V1AdsTest : public test::V1Fixture {
protected:
    ads::AdsService& Ads() { return world().System<ads::AdsService>(); }
    // levelName is fixed to "V1Mission", so the scene name passed in decides whether the manager
    // believes it is in the level scene. counting switches the minute counter on, and with it the
    // schedule.
    interstitialADManager* LoadInterstitialScene(const std::string& scene, bool counting, float shownFor = 0.2f) {
        Ads().Defaults().autoCloseSeconds = shownFor;
        Ads().Defaults().loadLatency = 0;
        EXPECT_TRUE(LoadSceneText(R"({"objects": [{"name": "Ads", "components": [{"type": "interstitialADManager",
            "fields": {"showAD_bool": )" +
                                      std::string(counting ? "true" : "false") + R"(, "levelName": "V1Mission"}}]}]})",
                                  scene));
        Step();
        return Get<interstitialADManager>("Ads");
    }
};

// The start-up showing falls between 0.9 s and 1.1 s. It closes after 0.2 s, so the following
// second covers both the close and the reload, which makes the second load.
TEST_F(V1AdsTest, ShowsOneAboutASecondAfterTheSceneStarts) {
    LoadInterstitialScene("V1Menu", false);
    StepSeconds(0.9f);
    EXPECT_EQ(Ads().ShowCount(AdFormat::Interstitial), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Ads().ShowCount(AdFormat::Interstitial), 1);
    EXPECT_TRUE(log().Contains("1 saniye sonra gösterildi."));
    StepSeconds(1);
    EXPECT_EQ(Ads().LoadCount(AdFormat::Interstitial), 2);  // reloaded after the close
    // 200 s would pass minutes 2 and 3, so a running schedule would have shown at least one more.
    StepSeconds(200);
    EXPECT_EQ(Ads().ShowCount(AdFormat::Interstitial), 1);  // not counting minutes: no schedule
}

// Over six minutes the menu scene is due at 2, 4 and 6 and the level scene at 3 and 6; the
// start-up showing adds one to both.
TEST_F(V1AdsTest, ScheduleEverySecondMinuteElsewhereEveryThirdInTheLevelScene) {
    struct Case {
        const char* scene;
        int expected;  // showings in 6 counted minutes, the start-up one included
    } cases[] = {{"V1Menu", 1 + 3}, {"V1Mission", 1 + 2}};
    for (const Case& c : cases) {
        // The service keeps its count across scene loads, so a case is measured as a difference.
        const int before = Ads().ShowCount(AdFormat::Interstitial);
        interstitialADManager* m = LoadInterstitialScene(c.scene, true);
        // Quarter-second frames bring six minutes down to about 1440 steps, against 21600 at 60
        // frames per second.
        SetFrameTime(0.25f);
        while (m->dakika < 6) Step();
        // Gives the showing that falls due at minute 6 time to be counted before the check.
        StepSeconds(2);
        EXPECT_EQ(Ads().ShowCount(AdFormat::Interstitial) - before, c.expected) << c.scene;
        SetFrameTime(1.0f / 60);
    }
}

TEST_F(V1AdsTest, DueMinuteStartsOneShowing) {
    interstitialADManager* m = LoadInterstitialScene("V1Menu", true);
    // Sets the minute counter directly instead of waiting two minutes.
    m->dakika = 2;
    Step();
    // This field is the latch for the current due minute. It goes to 1 when the showing starts,
    // and without it the ten further steps inside minute 2 would start ten more.
    EXPECT_EQ(m->reklamgosterme1, 1);
    Step(10);
    EXPECT_EQ(log().Count("reklam gösterildi"), 1u);
    // Minute 3 is not due outside the level scene, so the latch drops back to 0 and the next due
    // minute can show again.
    m->dakika = 3;
    Step();
    EXPECT_EQ(m->reklamgosterme1, 0);
    // Minute 0 divides evenly by 2 and 3 but must not count as due, or the schedule would fire at
    // the very start.
    EXPECT_FALSE(interstitialADManager::MinuteIsDue(0, false));
    EXPECT_TRUE(interstitialADManager::MinuteIsDue(6, true));
    EXPECT_FALSE(interstitialADManager::MinuteIsDue(4, true));
}

TEST_F(V1AdsTest, FailedLoadIsLoggedWithoutRetry) {
    // Queued before the scene loads, because the manager's start-up request is the one that has to
    // fail.
    Ads().QueueLoad(AdFormat::Interstitial, ads::LoadOutcome::NoFill({}, {3, "No fill."}));
    LoadInterstitialScene("V1Menu", false);
    // Well past the one-second mark, so the start-up showing had its chance and found no advert.
    StepSeconds(3);
    EXPECT_TRUE(log().Contains("Interstitial yüklenemedi: No fill."));
    EXPECT_EQ(Ads().LoadCount(AdFormat::Interstitial), 1);
    EXPECT_EQ(Ads().ShowCount(AdFormat::Interstitial), 0);
}

class V1RewardedTest : public V1AdsTest {
protected:
    // The scene name matters here: it decides between the menu's payment and the mission's payment
    // with a refill.
    rewardedADManager* Load(const std::string& scene) {
        Ads().Defaults().loadLatency = 0;
        Ads().Defaults().autoCloseSeconds = 0.1f;
        EXPECT_TRUE(
            LoadSceneText(R"({"objects": [{"name": "Ads", "components": [{"type": "rewardedADManager"}]}]})", scene));
        Step(2);
        return Get<rewardedADManager>("Ads");
    }
    // Presses the button and waits for the outcome. The sound is paused at the press, and half a
    // second outlasts the 0.1 s showing, so callers can check the pause flag straight afterwards.
    void Watch(rewardedADManager* m) {
        m->rewardADShow();
        EXPECT_TRUE(world().System<AudioSystem>().pause);
        StepSeconds(0.5f);
    }
};

TEST_F(V1RewardedTest, MainMenuPays300AndRefillsNothing) {
    prefs().SetInt(keys::kMissionPoints, 10);
    Watch(Load("MainMenu"));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 310);
    EXPECT_FALSE(world().System<AudioSystem>().pause);
}

// The refill goes to the grenades while ShortlandDriving_bool is set and to the water tank
// otherwise. The peers are added after the manager has started, so it has to look them up when the
// reward arrives.
TEST_F(V1RewardedTest, MissionPays100AndRefillsTheDrivenVehicle) {
    rewardedADManager* m = Load("V1Mission");
    GameObject* peers = world().CreateObject("Peers");
    auto* sounds = peers->AddComponent<test::FakeSounds>();
    auto* grenades = peers->AddComponent<test::FakeRefill>("GasGrenadeShotManager", "GasGrenadeLoadShowAD");
    auto* water = peers->AddComponent<test::FakeRefill>("rcvTomaItemsControls", "rcvWaterLoadShowAD");
    Watch(m);
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 100);
    EXPECT_EQ(water->refills, 1);
    EXPECT_EQ(grenades->refills, 0);

    sounds->ShortlandDriving_bool = true;
    // Two reward reports in one showing pay 2 * 100, taking 100 to 300, and refill twice.
    Ads().QueueShow(AdFormat::Rewarded, ads::ShowOutcome::Closes(2));  // every report pays
    Watch(m);
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 300);
    EXPECT_EQ(grenades->refills, 2);
}

// The scene has no peers, so the refill finds nothing. That is logged and must not stop the
// payment or leave the sound paused.
TEST_F(V1RewardedTest, MissingRefillStillPaysAndUnpauses) {
    Watch(Load("V1Mission"));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 100);
    EXPECT_TRUE(log().Contains("no rcvTomaItemsControls in the scene"));
    EXPECT_FALSE(world().System<AudioSystem>().pause);
}

// A press that shows nothing, a close without a reward and a showing that
// fails all give the sound back; the press still starts a new load.
TEST_F(V1RewardedTest, AnAdvertThatPaysNothingLiftsTheAudioPause) {
    // Uses up the load made at scene start, so the press below finds no advert ready and asks for
    // a second one.
    Ads().QueueLoad(AdFormat::Rewarded, ads::LoadOutcome::NoFill());
    rewardedADManager* m = Load("MainMenu");
    m->rewardADShow();
    EXPECT_TRUE(log().Contains("Rewarded reklam hazır değil, yeniden yükleniyor."));
    EXPECT_TRUE(log().Contains("Rewarded yüklenemedi: No fill."));
    EXPECT_EQ(Ads().LoadCount(AdFormat::Rewarded), 2);
    EXPECT_FALSE(world().System<AudioSystem>().pause);
    // Lets the second load finish, so the loop below starts with an advert ready.
    StepSeconds(0.5f);

    // Closes(0) is a showing that ends without a reward. Watch still expects the pause at the
    // press in both cases, so it is the close or the failure that lifts it.
    for (const ads::ShowOutcome& outcome : {ads::ShowOutcome::Closes(0), ads::ShowOutcome::FailsToShow()}) {
        Ads().QueueShow(AdFormat::Rewarded, outcome);
        Watch(m);
        EXPECT_FALSE(world().System<AudioSystem>().pause) << "failToShow " << outcome.failToShow;
    }
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 0);
}

// The menu that pays the menu's points is a field: version 1's own menu
// scene pays 300 there, and a scene of the other name is a mission.
TEST_F(V1RewardedTest, TheMenuSceneIsAField) {
    Ads().Defaults().loadLatency = 0;
    Ads().Defaults().autoCloseSeconds = 0.1f;
    const char* scene = R"({"objects": [{"name": "Ads", "components": [
        {"type": "rewardedADManager", "fields": {"mainMenuScene": "V1MainMenu"}}]}]})";
    ASSERT_TRUE(LoadSceneText(scene, "V1MainMenu"));
    Step(2);
    Watch(Get<rewardedADManager>("Ads"));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 300);
    // The same scene text under another name is a mission, so it adds 100 to the 300 already
    // stored.
    ASSERT_TRUE(LoadSceneText(scene, "MainMenu"));
    Step(2);
    Watch(Get<rewardedADManager>("Ads"));
    EXPECT_EQ(prefs().GetInt(keys::kMissionPoints), 400);
}

// ---- clock and frame rate

class V1ClockTest : public test::V1Fixture {
protected:
    void Load() {
        ASSERT_TRUE(LoadSceneText(R"({"objects": [
          {"name": "Clock", "components": [{"type": "Text"}, {"type": "dateTimeManager", "fields": {"tarihSaatText": "Clock"}}]},
          {"name": "Fps", "components": [{"type": "Text"}, {"type": "fpsLimitManager", "fields": {"fpsLimit": 45, "fpsText": "Fps"}}]}]})"));
    }
    std::string ClockText() { return Get<ui::Text>("Clock")->text; }
    std::string FpsText() { return Get<ui::Text>("Fps")->text; }
};

TEST_F(V1ClockTest, LocalDateInTheDeviceCulture) {
    world().System<Application>().SetSystemLanguage(SystemLanguage::English);
    // The expected 15:00 is the clock's 12:00 plus this three-hour offset.
    clock().SetLocalOffset(text::TimeSpan::FromSeconds(3 * 3600));
    Load();
    Step();
    EXPECT_EQ(ClockText(), "15/01/2026 15:00:00");
    // Seconds are cut off, not rounded: half a second still reads :00, and the second half turns
    // it to :01.
    clock().Advance(0.5);
    Step();
    EXPECT_EQ(ClockText(), "15/01/2026 15:00:00");
    clock().Advance(0.5);
    Step();
    EXPECT_EQ(ClockText(), "15/01/2026 15:00:01");

    // The culture is looked up again while running, so the separators change from slashes to dots
    // on the next step without a reload.
    world().System<Application>().SetSystemLanguage(SystemLanguage::Turkish);
    Step();
    EXPECT_EQ(ClockText(), "15.01.2026 15:00:01");
}

TEST_F(V1ClockTest, FrameRateTargetAndReadout) {
    Load();
    // Checked before any step: the limit from the scene's field is applied during loading.
    EXPECT_EQ(world().System<Application>().targetFrameRate(), 45);
    SetFrameTime(1.0f / 59.5f);
    StepSeconds(0.2f);
    EXPECT_EQ(FpsText(), "FPS:60");
    SetFrameTime(1.0f / 30);
    // At half speed the readout takes no samples, so it keeps 60 although frames now last 1/30 s.
    world().time().SetTimeScale(0.5f);
    StepSeconds(3);
    EXPECT_EQ(FpsText(), "FPS:60");  // slowed: no sample
    world().time().SetTimeScale(1);
    // Long enough at normal speed for a new sample to replace the old text.
    StepSeconds(1.5f);
    EXPECT_EQ(FpsText(), "FPS:30");
    EXPECT_EQ(fpsLimitManager::Readout(1.0f / 60), "FPS:60");
    EXPECT_EQ(fpsLimitManager::Readout(1.0f / 59.5f), "FPS:60");
}

}  // namespace
}  // namespace cordon::game
