// The ads stand-in: scripted outcomes, delivered at the start of a frame.
#include <gtest/gtest.h>

#include "platform/ads/AdsService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace cordon::ads {
namespace {

using Lines = std::vector<std::string>;

// Records application notices and its own update, to place SDK callbacks in the frame.
class Probe : public Component {
    CORDON_COMPONENT(Probe)
public:
    // Not owned, and written to without a check: it has to be set before the next frame runs.
    Lines* log = nullptr;
    void Update() override { log->push_back("update"); }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        probe = world.CreateObject("Probe")->AddComponent<Probe>();
        probe->log = &log;
        // Loads are answered in the next frame, though never inside the call, unless a test
        // scripts a latency of its own.
        ads.Defaults().loadLatency = 0;
    }
    // Hands over the lines and leaves the log empty, so each expectation covers just what happened
    // since the last call.
    Lines Take() { return std::exchange(log, {}); }
    void Frame(float dt = 0.1f) { world.Step(dt); }
    void Frames(int n, float dt = 0.1f) { world.StepFrames(n, dt); }

    std::shared_ptr<RewardedAd> LoadRewarded() {
        std::shared_ptr<RewardedAd> got;
        ads.LoadRewardedAd("unit-r", AdRequest{},
                           [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { got = std::move(ad); });
        Frame();
        Take();
        return got;
    }
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { log.push_back("opened"); });
        ad.OnAdFullScreenContentClosed.Add([this] { log.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](const AdError& e) { log.push_back("failed: " + e.message); });
    }
    std::function<void(const Reward&)> RewardLogger() {
        return [this](const Reward&) { log.push_back("reward"); };
    }

    World world;
    // A reference to the system inside the world, so the world has to be declared before it.
    AdsService& ads = world.System<AdsService>();
    Lines log;
    Probe* probe = nullptr;
};

// Three calls before completion lead to three handler calls, in the order they were made. A call
// after completion is answered too, one frame later.
TEST_F(AdsTest, InitializeIsIdempotentAndCallsEveryHandlerAtFrameStart) {
    // With frames of 0.1 s this falls between the second frame (0.2 s) and the third (0.3 s).
    ads.Defaults().initLatency = 0.25f;
    for (int i = 0; i < 3; ++i) ads.Initialize([this, i] { log.push_back("init " + std::to_string(i)); });
    EXPECT_TRUE(log.empty());
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"update", "update"}));
    Frame();  // 0.3 s: due; delivered before the frame's updates
    EXPECT_EQ(Take(), (Lines{"init 0", "init 1", "init 2", "update"}));
    ads.Initialize([this] { log.push_back("late"); });
    EXPECT_TRUE(log.empty());  // never inside the call
    Frame();
    EXPECT_EQ(Take(), (Lines{"late", "update"}));
    EXPECT_TRUE(ads.IsInitialized());
}

TEST_F(AdsTest, LoadsFollowTheScriptThenTheDefaults) {
    // Scripted outcomes are used up in the order of the load calls, not of the answers. The first
    // call takes the slow failure and so is answered last; the second takes the fill; the rest
    // fall back to the defaults.
    ads.QueueLoad(AdFormat::Rewarded, LoadOutcome::NoFill(0.3f));
    ads.QueueLoad(AdFormat::Rewarded, LoadOutcome::Filled());
    ads.Defaults().fill = false;
    std::vector<std::string> results;
    auto cb = [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError> err) {
        results.push_back(ad ? "ad " + ad->UnitId() : "error " + std::to_string(err->code) + " " + err->message);
    };
    ads.LoadRewardedAd("unit-r", {}, cb);
    ads.LoadRewardedAd("unit-r", {}, cb);
    ads.LoadRewardedAd("unit-r", {}, cb);
    // An empty unit id gets its own error, code 1 rather than the 3 of a missing fill, and still
    // arrives through the callback.
    ads.LoadRewardedAd("", {}, cb);
    world.time().SetTimeScale(0);  // latency is unscaled
    Frame();
    EXPECT_EQ(results, (Lines{"ad unit-r", "error 3 No fill.", "error 1 Invalid request: the ad unit id is empty."}));
    Frames(2);
    // Three frames of 0.1 s have passed and the answer scripted with 0.3 s is still out; the
    // fourth frame brings it.
    EXPECT_EQ(results.size(), 3u);
    Frame();  // 0.4 s
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[3], "error 3 No fill.");
    EXPECT_EQ(ads.LoadCount(AdFormat::Rewarded, "unit-r"), 3);
    // The count without a unit id also includes the call with the empty one: 3 + 1.
    EXPECT_EQ(ads.LoadCount(AdFormat::Rewarded), 4);
}

TEST_F(AdsTest, RewardedShowingPausesReportsRewardsAndResumesAfterCallbacks) {
    // The time on screen counts from the opening, not from Show(). Opened in the frame ending at
    // 0.1 s, the ad is due at 0.35 s and closes in the frame ending at 0.4 s.
    ads.Defaults().autoCloseSeconds = 0.25f;
    ads.QueueShow(AdFormat::Rewarded, ShowOutcome::Closes(2));
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad && ad->CanShowAd());
    Watch(*ad);
    ad->Show(RewardLogger());
    // The ad is used up as soon as Show() is called, although nothing is reported until the next
    // frame.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(Take(), (Lines{"opened", "pause", "update"}));
    EXPECT_TRUE(ads.IsFullScreenAdUp());
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"update", "update"}));
    world.time().SetTimeScale(0);  // on-screen time is unscaled
    Frame();
    EXPECT_EQ(Take(), (Lines{"reward", "reward", "closed", "resume", "update"}));
    EXPECT_FALSE(ads.IsFullScreenAdUp());

    ad->Show(RewardLogger());  // an ad shows once
    Frame();
    EXPECT_EQ(Take(), (Lines{"failed: This ad has already been shown.", "update"}));
}

// A device may tell the application of its resume before the showing's
// reward and close; those still come, in the same frame.
TEST_F(AdsTest, ResumeBeforeCallbacksStillDeliversTheRewardAndTheClose) {
    ads.Defaults().resumeOrder = ResumeOrder::BeforeCallbacks;
    // Zero still leaves one frame between opening and closing, so the two sets of lines can be
    // checked apart.
    ads.Defaults().autoCloseSeconds = 0.0f;
    auto ad = LoadRewarded();
    Watch(*ad);
    ad->Show(RewardLogger());
    Frame();
    EXPECT_EQ(Take(), (Lines{"opened", "pause", "update"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"resume", "reward", "closed", "update"}));
    // Nothing may remain queued after the close, or it would turn up in a later frame.
    EXPECT_EQ(ads.PendingCallbacks(), 0u);
}

// While a full-screen ad is up the game is suspended as on a device: its time
// stands and its sound pauses; both come back as they were, unless the game
// changed them itself meanwhile.
TEST_F(AdsTest, AFullScreenAdSuspendsTheGamesTimeAndSound) {
    struct Case {
        const char* what;
        float scaleBefore;
        bool audioPausedBefore;
        float scaleAfter;
        bool audioPausedAfter;
        std::function<void()> whileUp;  // what the game does while the ad is up
    };
    auto& audio = world.System<AudioSystem>();
    const std::vector<Case> cases = {
        {"running game", 1, false, 1, false, {}},
        {"game paused before the ad", 0, true, 0, true, {}},
        {"game sets its own scale and lifts the pause", 1, false, 0.5f, false,
         [&] {
             world.time().SetTimeScale(0.5f);
             audio.pause = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.time().SetTimeScale(c.scaleBefore);
        audio.pause = c.audioPausedBefore;
        auto ad = LoadRewarded();
        ads.QueueShow(AdFormat::Rewarded, ShowOutcome::Closes(1, 0.5f));
        ad->Show(RewardLogger());
        Frame();
        EXPECT_EQ(world.time().timeScale(), 0);
        EXPECT_TRUE(audio.pause);
        const double gameTime = world.time().time();
        Frame();
        EXPECT_EQ(world.time().time(), gameTime);
        if (c.whileUp) c.whileUp();
        Frames(6);
        EXPECT_FALSE(ads.IsFullScreenAdUp());
        EXPECT_EQ(world.time().timeScale(), c.scaleAfter);
        EXPECT_EQ(audio.pause, c.audioPausedAfter);
        Take();
    }
}

TEST_F(AdsTest, FailedShowingAndZeroRewards) {
    // Showings take their outcomes in order as well: the first ad gets the failure, the second the
    // close without a reward.
    ads.QueueShow(AdFormat::Rewarded, ShowOutcome::FailsToShow({7, "Broken."}));
    ads.QueueShow(AdFormat::Rewarded, ShowOutcome::Closes(0, 0.0f));
    auto first = LoadRewarded();
    Watch(*first);
    first->Show(RewardLogger());
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"failed: Broken.", "update", "update"}));  // no pause without a showing

    auto second = LoadRewarded();
    Watch(*second);
    second->Show(RewardLogger());
    Frames(2);
    // The close comes without a "reward" line, so a game must not take the closing alone as a sign
    // that one was earned.
    EXPECT_EQ(Take(), (Lines{"opened", "pause", "update", "closed", "resume", "update"}));
}

TEST_F(AdsTest, ManualCloseAndOneFullScreenAdAtATime) {
    // Without a closing time the ad stays up until CloseFullScreenAd() is called; the 20 frames
    // below do not end it.
    ads.Defaults().autoCloseSeconds.reset();
    int presented = 0;
    // Counts the interstitials handed to the presenter. It stays at 1 because the second ad is
    // refused before it gets that far.
    ads.SetFullScreenPresenter([&](const FullScreenAd& a) { presented += a.Format() == AdFormat::Interstitial; });
    std::shared_ptr<InterstitialAd> a, b;
    ads.LoadInterstitialAd("unit-i", {}, [&](auto ad, auto) { a = ad; });
    ads.LoadInterstitialAd("unit-i", {}, [&](auto ad, auto) { b = ad; });
    Frame();
    Take();
    Watch(*a);
    Watch(*b);
    a->Show();
    Frame();
    b->Show();
    Frames(20);
    EXPECT_EQ(presented, 1);
    Lines got = Take();
    // Some twenty update lines would hide the events, and only the order of the events matters
    // here.
    std::erase(got, "update");
    EXPECT_EQ(got, (Lines{"opened", "pause", "failed: Another full-screen ad is on screen."}));
    // Like the other events, the close is reported at the start of the next frame and not inside
    // this call.
    ads.CloseFullScreenAd();
    Frame();
    EXPECT_EQ(Take(), (Lines{"closed", "resume", "update"}));
}

TEST_F(AdsTest, DestroyDropsPendingEventsButTheApplicationStillResumes) {
    auto ad = LoadRewarded();
    Watch(*ad);
    ad->Show(RewardLogger());
    // Destroyed before any frame has run, so even the opening is still pending. The ad's events
    // and its reward are dropped, but the application's pause and resume must stay a pair, or the
    // game would remain suspended.
    ad->Destroy();
    Frames(20);
    Lines got = Take();
    std::erase(got, "update");
    EXPECT_EQ(got, (Lines{"pause", "resume"}));
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(AdsTest, CallbacksOfADestroyedComponentAreSkippedWhenGuarded) {
    auto* owner = world.CreateObject("Owner")->AddComponent<Probe>();
    // The owner lives until the end of the next frame and may be updated in it, so it needs a log
    // like the fixture's probe.
    owner->log = &log;
    // Due after the first frame, at whose end the owner is destroyed, and within the second: 0.1 <
    // 0.15 < 0.2.
    ads.Defaults().initLatency = 0.15f;
    // The inner lambda uses the fixture, which is still alive, so only the guard keeps "init" out
    // of the log. The initialization itself completes regardless.
    ads.Initialize(WhileAlive(owner, [this] { log.push_back("init"); }));
    world.Destroy(&owner->gameObject());
    Frame();  // the owner goes at the end of this frame
    Frame();  // the callback is due now
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(std::count(log.begin(), log.end(), "init"), 0);
}

TEST_F(AdsTest, BannersKeepSizePositionAndVisibility) {
    ads.SetScreenSize(412, 915);
    EXPECT_EQ(ads.GetDeviceSafeWidth(), 412);
    const AdSize size = ads.AnchoredAdaptiveSize(ads.GetDeviceSafeWidth());
    // A width of 412 gives 64, between the 50 of a 300 wide banner and the 90 of a 1200 wide one.
    EXPECT_EQ(size, (AdSize{412, 64}));
    EXPECT_EQ(ads.AnchoredAdaptiveSize(300).height, 50);
    EXPECT_EQ(ads.AnchoredAdaptiveSize(1200).height, 90);
    ads.SetScreenSize(800, 300);  // a short landscape screen never goes below 50
    EXPECT_EQ(ads.AnchoredAdaptiveSize(800).height, 50);

    // Only the first load fails; the second uses the default outcome. The same view can thus be
    // loaded again after a failure.
    ads.QueueLoad(AdFormat::Banner, LoadOutcome::NoFill());
    auto banner = ads.CreateBannerView("unit-b", size, AdPosition::Bottom);
    banner->OnBannerAdLoaded.Add([this] { log.push_back("loaded"); });
    banner->OnBannerAdLoadFailed.Add([this](const AdError& e) { log.push_back("failed " + e.message); });
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(banner->Position(), AdPosition::Bottom);
    banner->Hide();
    banner->LoadAd({});
    Frame();
    banner->LoadAd({});
    Frame();
    EXPECT_EQ(Take(), (Lines{"failed No fill.", "update", "loaded", "update"}));
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_FALSE(banner->IsVisible());  // loading does not show a hidden banner
    banner->Show();
    EXPECT_TRUE(banner->IsVisible());
    // Counts load calls, so the failed one is included.
    EXPECT_EQ(ads.LoadCount(AdFormat::Banner, "unit-b"), 2);

    auto second = ads.CreateBannerView("unit-b", size, AdPosition::Top);
    EXPECT_EQ(ads.LiveBanners().size(), 2u);
    second->OnBannerAdLoaded.Add([this] { log.push_back("second loaded"); });
    second->LoadAd({});
    // Destroyed while its load is pending: the answer is dropped, and only the first banner is
    // left in the live list.
    second->Destroy();
    Frame();
    EXPECT_EQ(Take(), (Lines{"update"}));
    EXPECT_EQ(ads.LiveBanners().size(), 1u);
    banner.reset();  // dropping the last reference destroys it too
    EXPECT_TRUE(ads.LiveBanners().empty());
}

// Uses no fixture, because the world has to be destroyed while the test still holds the ad and the
// banner.
TEST(AdsLifetime, AdsOutlivingTheirWorldDoNothing) {
    std::shared_ptr<RewardedAd> ad;
    std::shared_ptr<BannerView> banner;
    {
        World world;
        auto& ads = world.System<AdsService>();
        ads.Defaults().loadLatency = 0;
        ads.LoadRewardedAd("u", {}, [&](auto a, auto) { ad = a; });
        world.Step(0.1f);
        banner = ads.CreateBannerView("b", {320, 50}, AdPosition::Top);
    }
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ad->CanShowAd());
    // These calls have no result to check; the test passes when they return without touching the
    // destroyed service.
    ad->Show({});
    banner->LoadAd({});
    banner->Destroy();
}

}  // namespace
}  // namespace cordon::ads
