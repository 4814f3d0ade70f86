// Interstitial pacing: the mission's countdown of game seconds with its
// freezes and the refill bonus, and the main menu's count of openings in
// "OpenSceneCurrentValue".

#include <functional>
#include <string>

#include "game/mission/PrefsKeys.h"
#include "tests/game/ads/AdsFixture.h"
#include "tests/game/mission/MissionFixture.h"

namespace cordon::game::test {
namespace {

using ads::AdFormat;
using ads::LoadOutcome;

// ---------------------------------------------------------------- manager

class InterstitialManagerTest : public AdsFixture {
protected:
    // Loading again replaces the scene and its manager, so a test can start over with a fresh one.
    bool Load() {
        return LoadSceneText(
            SceneOf(json::array({Node("Ads", json::array({Comp("InterstitialADManager", InterstitialUnits())}))})));
    }
    // Asks for the instance on every call, so it follows a reload; it may only be used once a
    // scene is loaded.
    InterstitialADManager& ads() { return *InterstitialADManager::Instance(); }
};

TEST_F(InterstitialManagerTest, ReadyIsRaisedAFrameAfterTheLoadAndAShowingReloads) {
    // With no latency each stage takes one frame: the first step starts the load, the second
    // completes it and the third announces it.
    sdk().Defaults().loadLatency = 0;
    ASSERT_TRUE(Load());
    int ready = 0;
    // Added before the first step, so no announcement can be missed.
    ads().OnInterstitialReady.Add([&] { ++ready; });
    Step();  // the SDK is up: the load starts
    EXPECT_EQ(sdk().LoadCount(AdFormat::Interstitial, "interstitial-live"), 1);
    Step();  // loaded
    EXPECT_TRUE(ads().CanShowInterstitial());
    EXPECT_EQ(ready, 0);
    Step();
    EXPECT_EQ(ready, 1);

    ads().ShowInterstitialAd();
    Step();
    EXPECT_TRUE(ads().IsInterstitialShowing());
    EXPECT_FALSE(ads().CanShowInterstitial());
    ads().ShowInterstitialAd();  // nothing while one is up
    // The advert closes by itself after a second. Closing starts the next load, which is then
    // announced in turn, so both counts reach 2, while the ignored second call leaves the showings
    // at 1.
    StepSeconds(1.1f);
    EXPECT_FALSE(ads().IsInterstitialShowing());
    EXPECT_EQ(sdk().ShowCount(AdFormat::Interstitial), 1);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Interstitial), 2);
    EXPECT_EQ(ready, 2);
}

TEST_F(InterstitialManagerTest, AFailedLoadIsNotRetriedAndAResumeEndsAShowing) {
    // Queued before the scene loads, so the manager's first request takes this outcome.
    sdk().QueueLoad(AdFormat::Interstitial, LoadOutcome::NoFill());
    ASSERT_TRUE(Load());
    StepSeconds(5);
    EXPECT_EQ(sdk().LoadCount(AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads().CanShowInterstitial());

    ASSERT_TRUE(Load());
    // Without automatic closing the showing stays up until something else ends it, here the
    // resume.
    sdk().Defaults().autoCloseSeconds.reset();
    StepSeconds(1);
    ads().ShowInterstitialAd();
    Step();
    ASSERT_TRUE(ads().IsInterstitialShowing());
    // Read while the advert is up, so any load the resume started would show as a difference.
    const int loads = sdk().LoadCount(AdFormat::Interstitial);
    world().SendApplicationPause(false);
    EXPECT_FALSE(ads().IsInterstitialShowing());
    EXPECT_EQ(sdk().LoadCount(AdFormat::Interstitial), loads);  // no load here
}

// ---------------------------------------------------------------- mission

class MissionPacingTest : public MissionFixture {
protected:
    // The maximum is the full countdown in seconds and the bonus is what a refill reward adds to
    // it. Both managers' work is seen through the same mission scene, so its level state can
    // freeze the countdown.
    bool Load(float max = 60, float bonus = 20) {
        return LoadMission(With([&](MissionOptions& o) {
            o.extraObjects.push_back(test::Obj(
                "Interstitials", json::array({Comp("InterstitialADManager", InterstitialUnits()),
                                              Comp("InterstitialAdShowCounter", {{"_interstitialAdShowMaxTime", max},
                                                                                 {"_rewardedBonusTime", bonus}})})));
        }));
    }
    InterstitialAdShowCounter& counter() { return *Get<InterstitialAdShowCounter>("Interstitials"); }
    // Seconds left until the next chance to show.
    float Left() { return counter().InterstitialAdShowTime(); }
    ads::AdsService& sdk() { return world().System<ads::AdsService>(); }
    int Shown() { return sdk().ShowCount(AdFormat::Interstitial); }
};

// The first tick counts at once, so a countdown of 60 reads 59 right after loading. After 58.9 s
// another 58 ticks have passed and 1 is left; the tick at 59 s reaches zero, shows the advert and
// sets the countdown back to 60.
TEST_F(MissionPacingTest, TheFirstChanceComesAfter59SecondsThenEvery60) {
    ASSERT_TRUE(Load());
    EXPECT_FLOAT_EQ(Left(), 59);
    StepSeconds(58.9f);
    EXPECT_FLOAT_EQ(Left(), 1);
    EXPECT_EQ(Shown(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FLOAT_EQ(Left(), 60);
    // The countdown stands while the interstitial is up (1 s), then goes on.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Left(), 60);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Left(), 59);
}

TEST_F(MissionPacingTest, AChanceWithNoAdvertReadyIsLost) {
    sdk().QueueLoad(AdFormat::Interstitial, LoadOutcome::NoFill());
    // A maximum of 5 reads 4 after the first tick, so the chance comes at 4 s.
    ASSERT_TRUE(Load(5));
    StepSeconds(4.1f);
    EXPECT_EQ(Shown(), 0);
    // The countdown starts over in full although nothing was shown, so the missed chance is not
    // tried again at the next tick.
    EXPECT_FLOAT_EQ(Left(), 5);
}

TEST_F(MissionPacingTest, DeathsTheMissionsEndAndOfflineTicksFreezeTheCountdown) {
    ASSERT_TRUE(Load());
    const std::pair<const char*, std::function<void(bool)>> freezes[] = {
        {"officer died", [&](bool v) { level().PlayerCharacterDied = v; }},
        {"vehicle died", [&](bool v) { level().PlayerVehicleDied = v; }},
        {"activist died", [&](bool v) { level().ActivistDied = v; }},
        {"offline",
         [&](bool v) {
             world().System<Application>().SetInternetReachability(
                 v ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaCarrierDataNetwork);
         }},
    };
    // Frozen ticks are dropped and not owed: 3 s frozen followed by 1 s free takes off 1, not 4.
    // Each round reads its own starting value, so the cases do not depend on one another's
    // numbers.
    for (const auto& [what, set] : freezes) {
        const float before = Left();
        set(true);
        StepSeconds(3);
        EXPECT_FLOAT_EQ(Left(), before) << what;
        set(false);
        StepSeconds(1);
        EXPECT_FLOAT_EQ(Left(), before - 1) << what;
    }
    // With the time scale at zero the ticks themselves do not come, unlike the freezes above,
    // where time runs on and the countdown stands.
    world().time().SetTimeScale(0);  // the pause panel: game time stands
    const float paused = Left();
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Left(), paused);
    world().time().SetTimeScale(1);

    // Comes last because the test does not undo it.
    level().SetMissionCompleted(true);
    const float ended = Left();
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Left(), ended);
}

TEST_F(MissionPacingTest, AFailedMissionFreezesTheCountdownToo) {
    ASSERT_TRUE(Load());
    level().SetMissionFaied(true);
    StepSeconds(3);
    // Still 59, as the immediate first tick came before the mission failed.
    EXPECT_FLOAT_EQ(Left(), 59);
}

TEST_F(MissionPacingTest, OnlyRefillRewardsAddTheBonusAndOnlyToAShortCountdown) {
    ASSERT_TRUE(Load());
    // 59 less 44 ticks leaves 15, low enough for the bonus.
    StepSeconds(44);
    ASSERT_FLOAT_EQ(Left(), 15);
    for (RewardType t :
         {RewardType::MissionCompleted2xReward, RewardType::DailyReward, RewardType::VehicleToken, RewardType::None}) {
        RewardedAdManager::OnRewardedCompleted.Raise(t);
        EXPECT_FLOAT_EQ(Left(), 15) << static_cast<int>(t);
    }
    // 15 + 20 = 35, well below the maximum, so no clamping is involved.
    RewardedAdManager::OnRewardedCompleted.Raise(RewardType::WaterFilling);
    EXPECT_FLOAT_EQ(Left(), 35);
    StepSeconds(10);
    ASSERT_FLOAT_EQ(Left(), 25);
    // 25 + 20 would also fit under 60, so the refusal comes from the countdown being too long for
    // a bonus and not from the clamp.
    RewardedAdManager::OnRewardedCompleted.Raise(RewardType::AmmunitionLoading);
    EXPECT_FLOAT_EQ(Left(), 25);
    // A disabled counter has left the event.
    counter().SetEnabled(false);
    StepSeconds(45);  // the routine runs on while the component is off
    const float off = Left();
    RewardedAdManager::OnRewardedCompleted.Raise(RewardType::WaterFilling);
    EXPECT_FLOAT_EQ(Left(), off);
}

// With a maximum of 30, 15 s leave 14, and 14 + 20 = 34 is cut to 30. After another 20 s the
// restart goes back to 30 and its immediate tick makes it 29.
TEST_F(MissionPacingTest, TheBonusIsClampedToTheMaximumAndTheTimerRestartsAtIt) {
    ASSERT_TRUE(Load(30, 20));
    StepSeconds(15);
    ASSERT_FLOAT_EQ(Left(), 14);
    RewardedAdManager::OnRewardedCompleted.Raise(RewardType::WaterFilling);
    EXPECT_FLOAT_EQ(Left(), 30);
    StepSeconds(20);
    counter().StartInterstitialTimer();  // its first tick counts at once
    EXPECT_FLOAT_EQ(Left(), 29);
}

TEST_F(MissionPacingTest, ARefillAdvertWatchedToTheEndPushesTheCountdownBack) {
    ASSERT_TRUE(Load(60, 20));
    StepSeconds(50);
    ASSERT_FLOAT_EQ(Left(), 9);
    // Goes through the rewarded manager and a real showing, where the tests above raise the event
    // by hand, so it also covers the path from the watched advert to the level's refill flag.
    RewardedAdManager::Instance()->ShowRewardedAd(RewardType::WaterFilling);
    StepSeconds(2);  // shown for a second, paid, dispatched
    EXPECT_TRUE(level().WaterFillingRewardedAdActive);
    EXPECT_FLOAT_EQ(Left(), 28);  // 9 - 1 tick + 20: the countdown stands while the advert is up
}

// ---------------------------------------------------------------- main menu

class MainMenuPacingTest : public AdsFixture {
protected:
    // One opening of the main menu.
    bool Open(int max = 3) {
        // Each load is one opening. The count is kept in the preferences, so it carries over from
        // one scene to the next.
        return LoadSceneText(SceneOf(json::array(
            {Node("Ads", json::array({Comp("InterstitialADManager", InterstitialUnits()),
                                      Comp("InterstitialAdShowCounter_MainMenu", {{"_openSceneMaxValue", max}})}))})));
    }
    // The default of -1 tells a count that was never stored from a stored 0.
    int Stored() { return prefs().GetInt(keys::kOpenSceneCurrentValue, -1); }
    int Shown() { return sdk().ShowCount(AdFormat::Interstitial); }
};

TEST_F(MainMenuPacingTest, EveryThirdOpeningShowsOneSecondAfterTheAdvertIsReady) {
    for (int opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(Open());
        Step();
        EXPECT_EQ(Stored(), opening);
        StepSeconds(3);
        EXPECT_EQ(Shown(), 0);
    }
    ASSERT_TRUE(Open());
    Step();
    EXPECT_EQ(Stored(), 3);
    StepSeconds(0.55f);  // loaded and announced
    EXPECT_TRUE(InterstitialADManager::Instance()->CanShowInterstitial());
    // About 1.45 s after the opening: the advert has been ready for less than the one second wait,
    // and the next 0.2 s complete it.
    StepSeconds(0.9f);
    EXPECT_EQ(Shown(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Shown(), 1);
    // The count returns to 0 when the advert shows, not when the maximum is reached.
    EXPECT_EQ(Stored(), 0);
    StepSeconds(5);  // the next interstitial loads, but this opening is done
    EXPECT_EQ(Shown(), 1);
    ASSERT_TRUE(Open());
    Step();
    EXPECT_EQ(Stored(), 1);
}

TEST_F(MainMenuPacingTest, AnOpeningLeftBeforeTheAdvertLoadsLeavesTheCountAtTheMaximum) {
    // One below the maximum, so the next opening is the one that should show.
    prefs().SetInt(keys::kOpenSceneCurrentValue, 2);
    // Longer than the test stays in the menu, so the scene is left before any advert is ready.
    sdk().Defaults().loadLatency = 5;
    ASSERT_TRUE(Open());
    StepSeconds(1);
    EXPECT_EQ(Stored(), 3);
    sdk().Defaults().loadLatency = 0.5f;
    // This opening finds 3 stored. The count stays at the maximum instead of going on to 4, so the
    // showing that was missed happens now.
    ASSERT_TRUE(Open());
    StepSeconds(2);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(MainMenuPacingTest, ACountAboveALoweredMaximumComesDownAndShows) {
    // A stored 7 with a maximum of 3 becomes 3, not 8, and the same opening still shows its
    // advert.
    prefs().SetInt(keys::kOpenSceneCurrentValue, 7);
    ASSERT_TRUE(Open(3));
    Step();
    EXPECT_EQ(Stored(), 3);
    StepSeconds(2);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(MainMenuPacingTest, NoShowOfflineAndNoSecondAttemptAfterAMissedOne) {
    prefs().SetInt(keys::kOpenSceneCurrentValue, 3);
    SetOnline(false);
    ASSERT_TRUE(Open());
    StepSeconds(3);
    EXPECT_EQ(Shown(), 0);
    // Nothing was shown, so the count is kept for the next opening.
    EXPECT_EQ(Stored(), 3);

    // Online: the attempt starts when the advert is ready; another showing
    // within the second's wait holds it (the game's time stands while that
    // advert is up), and it shows once that one closed and the next is
    // loaded. The ready announcement of the reload starts no second attempt.
    SetOnline(true);
    ASSERT_TRUE(Open());
    StepSeconds(0.6f);
    // Shown by hand about 0.6 s in, after the attempt began and before its second is over.
    InterstitialADManager::Instance()->ShowInterstitialAd();
    StepSeconds(0.5f);
    EXPECT_EQ(Shown(), 1);
    StepSeconds(5);
    // The first showing was the test's own; the second is the held attempt, and only that one
    // clears the count.
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(Stored(), 0);
    // Long enough for another load and its announcement, which must not lead to a third showing.
    StepSeconds(5);
    EXPECT_EQ(Shown(), 2);
}

}  // namespace
}  // namespace cordon::game::test
